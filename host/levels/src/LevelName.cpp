/*
 * Counts and cuts text by Unicode characters, treating a surrogate pair as one character, and
 * checks level file names. A valid name has no forbidden characters, stays within NAME_LIMIT, ends
 * with EXTENSION, and does not begin with a stop, contain "..", or name a Windows device.
 * cleanLevelName turns any typed name into a base name that passes those checks once the extension
 * is added, falling back to UNTITLED.
 */
#include "cubrik/host/levels/LevelName.h"

#include "cubrik/doc/NameRules.h"

namespace cubrik::host::levels {
namespace {

// Calls f with each character and whether it is a surrogate without its partner.
template <class F>
void forEachChar(const QString& text, F&& f) {
    // The loop walks UTF-16 units: a valid high-low pair reaches f once as its code point, and a
    // lone surrogate reaches f as its own unit with the flag set.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]), false);
            ++i;
        } else {
            f(char32_t(c.unicode()), c.isSurrogate());
        }
    }
}

QString trimmedEnd(QString text) {
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

QString withoutLeadingStops(QString text) {
    qsizetype n = 0;
    while (n < text.size() && text[n] == u'.') ++n;
    return text.mid(n);
}

QString withoutTrailingStops(QString text) {
    while (text.endsWith(u'.')) text.chop(1);
    return text;
}

QString collapsedStops(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c != u'.' || !out.endsWith(u'.')) out += c;
    return out;
}

// The cleaning the level name check needs beyond the basic one: no full stop at either
// end and no two in a row, else the candidate names would all be refused.
QString usable(QString base) {
    // The loop repeats until nothing changes, because each step can expose work for another: "
    // .a.. ." becomes "a." on the first pass and "a" on the second.
    for (;;) {
        const QString next =
            withoutLeadingStops(withoutTrailingStops(collapsedStops(base)).trimmed()).trimmed();
        if (next == base) return base;
        base = next;
    }
}

}  // namespace

int charCount(const QString& text) {
    int n = 0;
    // A surrogate pair counts once and a lone surrogate also counts once, which matches how
    // leftChars counts.
    forEachChar(text, [&](char32_t, bool) { ++n; });
    return n;
}

QString leftChars(const QString& text, int n) {
    qsizetype units = 0;
    // The loop steps by characters rather than units, so a pair is never split: leftChars("a😀b",
    // 2) covers 3 units and gives "a😀"; an n of 0 or less gives an empty text.
    for (int i = 0; i < n && units < text.size(); ++i) {
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() &&
                          text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

bool isControl(char32_t c) { return isControlChar(c); }

bool isForbidden(char32_t c) {
    return isHiddenChar(c) || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
           c == '"' || c == '<' || c == '>' || c == '|';
}

bool isDeviceName(const QString& file) {
    // Windows reads the name up to its first full stop, less spaces at its end, as the device.
    QString head = trimmedEnd(file.section(u'.', 0, 0)).toUpper();
    static const QString SUPERSCRIPTS = QString::fromUtf8("123456789\u00B9\u00B2\u00B3");
    // Example: "com1 .txt" has the head "COM1" once the space is trimmed and the text upper-cased,
    // so it counts as a device.
    if (head == u"CON" || head == u"PRN" || head == u"AUX" || head == u"NUL") return true;
    // Only COM or LPT followed by a single digit from 1 to 9, or by a superscript one, two or
    // three, counts; "COM0" and "COM10" don't.
    return head.size() == 4 && (head.startsWith(u"COM") || head.startsWith(u"LPT")) &&
           SUPERSCRIPTS.contains(head.back());
}

Error badName(const QString& file) {
    return Error{QStringLiteral("\"%1\" isn't a name a level file can have.").arg(file).toStdString()};
}

Status checkLevelName(const QString& file) {
    const int n = charCount(file);
    bool clean = true;
    forEachChar(file, [&](char32_t c, bool lone) { clean = clean && !lone && !isForbidden(c); });
    // The test n > EXTENSION.size() requires at least one character before the extension, and the
    // stop checks refuse hidden names and any "..".
    const bool ok = clean && n >= 1 && n <= NAME_LIMIT &&
                    file.endsWith(EXTENSION, Qt::CaseInsensitive) && n > EXTENSION.size() &&
                    !file.startsWith(u'.') && !file.contains(QStringLiteral("..")) &&
                    !isDeviceName(file);
    if (!ok) return badName(file);
    return success();
}

QString stemOf(const QString& file) {
    return file.endsWith(EXTENSION, Qt::CaseInsensitive) ? file.chopped(EXTENSION.size()) : file;
}

QString cleanLevelName(const QString& name) {
    QString text;
    text.reserve(name.size());
    forEachChar(name, [&](char32_t c, bool lone) {
        if (!lone && isBidiControl(c)) return;  // it only reorders what is around it
        // Lone surrogates and forbidden characters become spaces rather than disappearing, so the
        // words they separated stay apart.
        if (lone || isForbidden(c)) text += u' ';
        else text += QString::fromUcs4(&c, 1);
    });
    // A single pass replaces non-overlapping pairs, so "..." still leaves ".."; usable collapses
    // whatever remains.
    text.replace(QStringLiteral(".."), QStringLiteral("."));
    text = withoutLeadingStops(text.trimmed()).trimmed();
    // A name made only of stops, spaces or forbidden characters is empty by this point and falls
    // back to UNTITLED.
    if (text.isEmpty()) return UNTITLED;
    // Cutting to LEVEL_NAME_LIMIT characters can leave a trailing space or stop, so the end is
    // trimmed and cleaned again, and the result can still come out empty.
    text = usable(trimmedEnd(leftChars(text, LEVEL_NAME_LIMIT)));
    return text.isEmpty() ? UNTITLED : text;
}

}  // namespace cubrik::host::levels
