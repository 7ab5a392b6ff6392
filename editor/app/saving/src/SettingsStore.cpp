/*
 * Keeps editor settings as text in QSettings, escaping each key, and reads and writes two kinds of
 * value through any SettingsStore. A panel's visibility is stored as "1" or "0". A place is stored
 * as a JSON object with x, y and optional right and bottom flags. Each call opens its own
 * QSettings.
 */
#include "cubrik/app/saving/SettingsStore.h"

#include <QSettings>
#include <QString>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cubrik {

namespace {

// QSettings reads "/" as a group separator; the editor's keys hold none, but a level id from
// outside could, so it is escaped.
QString qtKey(std::string_view key) {
    // '%' is escaped first so that the '%' in "%2F" and "%5C" isn't escaped again; for example,
    // "a/b%" becomes "a%2Fb%25".
    QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
    return k.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('\\'), QStringLiteral("%5C"));
}

}  // namespace

std::optional<std::string> QSettingsStore::get(std::string_view key) const {
    QSettings settings;
    const QVariant v = settings.value(qtKey(key));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QSettingsStore::set(std::string_view key, std::string_view value) {
    QSettings settings;
    settings.setValue(qtKey(key), QString::fromUtf8(value.data(), qsizetype(value.size())));
}

void QSettingsStore::remove(std::string_view key) {
    QSettings settings;
    settings.remove(qtKey(key));
}

// A panel counts as shown unless exactly "0" is stored, so a missing value or any other text means
// shown.
bool panelShown(const SettingsStore& s, std::string_view key) { return s.get(key) != "0"; }

void storePanel(SettingsStore& s, std::string_view key, bool shown) { s.set(key, shown ? "1" : "0"); }

std::optional<StoredPlace> storedPlace(const SettingsStore& s, std::string_view key) {
    auto text = s.get(key);
    if (!text) return std::nullopt;
    // Parsing without exceptions (no callback, false) gives a discarded value for bad text, and
    // that value fails is_object below.
    auto v = nlohmann::json::parse(*text, nullptr, false);
    if (!v.is_object()) return std::nullopt;
    auto x = v.find("x"), y = v.find("y");
    if (x == v.end() || y == v.end() || !x->is_number() || !y->is_number()) return std::nullopt;
    StoredPlace p{x->get<double>(), y->get<double>(), {}, {}};
    // A NaN or infinite coordinate makes the whole place unreadable.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    if (auto r = v.find("right"); r != v.end() && r->is_boolean()) p.right = r->get<bool>();
    if (auto b = v.find("bottom"); b != v.end() && b->is_boolean()) p.bottom = b->get<bool>();
    return p;
}

void storePlace(SettingsStore& s, std::string_view key, const StoredPlace& place) {
    nlohmann::json v{{"x", place.x}, {"y", place.y}};
    if (place.right) v["right"] = *place.right;
    if (place.bottom) v["bottom"] = *place.bottom;
    s.set(key, v.dump());
}

}  // namespace cubrik
