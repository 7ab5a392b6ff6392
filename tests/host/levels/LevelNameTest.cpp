/*
 * Pins down the rules for level file names: which names are accepted, the single message every
 * refusal carries, character counting that treats a surrogate pair as one character, and how any
 * text is cleaned into a base for a new name. The cleaning cases feed back into the name check, so
 * each cleaned base is shown to make a valid file name once a number and the extension are added.
 */
#include "cubrik/host/levels/LevelName.h"

#include <gtest/gtest.h>

namespace cubrik::host::levels {
namespace {

const QString EMOJI = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units

TEST(LevelName, AcceptsLevelFileNames) {
    // 113 characters plus the seven of ".cubrik" make 120, the longest name accepted; the 114 in
    // the refused list make 121.
    const QString names[] = {
        "Mine.cubrik", "LEVEL.CUBRIK", "a.cubrik", "Hall 2.cubrik", "Level 1.5.cubrik",
        QString::fromUtf8("Höhle ünd Tür.cubrik"), QString(113, u'a') + ".cubrik",
        EMOJI.repeated(113) + ".cubrik",  // 120 characters in 233 UTF-16 units
        // Near the names Windows keeps for devices, but not them.
        "Console.cubrik", "com10.cubrik", "COM0.cubrik", "a con.cubrik", "Con 2.cubrik",
        "nul-ish.cubrik",
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(checkLevelName(name).ok());
    }
}

TEST(LevelName, RefusesWithTheNameMessage) {
    // Every refusal gives the same message quoting the name, whichever rule it breaks: an empty or
    // dotted stem, the wrong extension, double dots, path separators, reserved punctuation,
    // control characters, a lone surrogate, a trailing space, bidirectional controls or a device
    // name.
    QString names[] = {
        "", ".cubrik", ".Mine.cubrik", "Mine.txt", "Mine.cubrik.txt", "Mine", "a..b.cubrik",
        "Mine..cubrik", "../Mine.cubrik", "..\\Mine.cubrik", QString(114, u'a') + ".cubrik",
        EMOJI.repeated(114) + ".cubrik", "a/b.cubrik", "a\\b.cubrik", "a:b.cubrik", "a*b.cubrik",
        "a?b.cubrik", "a\"b.cubrik", "a<b.cubrik", "a>b.cubrik", "a|b.cubrik", "a\tb.cubrik",
        "a\nb.cubrik", QString("a") + QChar(0) + "b.cubrik", "a\x7f" "b.cubrik",
        QString("a") + QChar(0x85) + "b.cubrik", QString("a") + QChar(0x9F) + "b.cubrik",
        QString("a") + QChar(0xD800) + "b.cubrik",  // half a surrogate pair
        "Mine.cubrik ",
        // Bidirectional controls, which make a name read as another.
        QString::fromUtf8("Level\u202Egnp.exe.cubrik"), QString::fromUtf8("a\u200Eb.cubrik"),
        QString::fromUtf8("a\u200Fb.cubrik"), QString::fromUtf8("a\u202Ab.cubrik"),
        QString::fromUtf8("a\u2066b.cubrik"), QString::fromUtf8("a\u2069b.cubrik"),
        // Names Windows keeps for devices, in any case, with any extension.
        "CON.cubrik", "con.cubrik", "Prn.cubrik", "aux.cubrik", "NUL.backup.cubrik",
        "com1.cubrik", "COM9.cubrik", "lpt1.cubrik", "LPT9.Cubrik", "con .cubrik",
        QString::fromUtf8("COM\u00B9.cubrik"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const Status s = checkLevelName(name);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.message(), "\"" + name.toStdString() + "\" isn't a name a level file can have.");
    }
}

TEST(LevelName, CountsCharactersNotUtf16Units) {
    const QString text = "a" + EMOJI + "b";
    // The emoji is two UTF-16 units but counts once, so the text is three characters, and
    // leftChars(text, 2) keeps the whole emoji rather than half of it.
    EXPECT_EQ(charCount(text), 3);
    EXPECT_EQ(leftChars(text, 2), "a" + EMOJI);
    EXPECT_EQ(leftChars(text, 1), "a");
    EXPECT_EQ(leftChars(text, 10), text);
}

TEST(LevelName, StemDropsTheExtensionInAnyCase) {
    EXPECT_EQ(stemOf("Mine.cubrik"), "Mine");
    EXPECT_EQ(stemOf("LEVEL.CUBRIK"), "LEVEL");
    EXPECT_EQ(stemOf("a.b.Cubrik"), "a.b");
}

TEST(LevelName, CleaningGivesTheBaseOfAFreeName) {
    struct Case { QString name; QString base; };
    // 55 letters, 5 spaces and 10 more letters: cutting to 60 characters ends in the spaces, which
    // are then trimmed, leaving the 55 letters.
    const QString seventy = QString(55, u'a') + "     " + QString(10, u'b');
    // Likewise 59 letters, a dot and a letter are cut to 60 characters ending in the dot, which is
    // then dropped, leaving 59 letters.
    const Case cases[] = {
        {"Mine", "Mine"},
        {"  ..a/b  ", "a b"},
        {"", "Untitled"},
        {"   ", "Untitled"},
        {"...", "Untitled"},
        {seventy, QString(55, u'a')},
        {"a\tb", "a b"},
        {QString("a") + QChar(0x9C) + "b", "a b"},
        {"a:b*c?d\"e<f>g|h\\i", "a b c d e f g h i"},
        {"Level 1.5", "Level 1.5"},
        {EMOJI.repeated(70), EMOJI.repeated(60)},
        // Cleaned further, so that the level name check passes the candidates.
        {"Hall.", "Hall"},
        {"a...b", "a.b"},
        {"a....", "a"},
        {" . . ", "Untitled"},
        {". .Hall", "Hall"},
        {QString(59, u'a') + ".b", QString(59, u'a')},
        // Bidirectional controls are dropped: they only reorder what is around them.
        {QString::fromUtf8("Level\u202Egnp.exe"), "Levelgnp.exe"},
        {QString::fromUtf8("\u2067a\u200Fb\u2069"), "ab"},
        {QString::fromUtf8("\u202E"), "Untitled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(cleanLevelName(c.name), c.base);
        // Appending " 999.cubrik" to a base of at most 60 characters gives at most 71, under the
        // 120 limit, so the check shows that cleaning leaves no trailing dot, double dot or
        // refused character.
        EXPECT_TRUE(checkLevelName(cleanLevelName(c.name) + " 999.cubrik").ok());
    }
}

}  // namespace
}  // namespace cubrik::host::levels
