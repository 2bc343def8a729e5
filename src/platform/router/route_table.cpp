/*
 * Parses locations and matches paths against the router's patterns. Full-window pages are tried
 * before shell branches, and each list is tried in the order its patterns were added. A route
 * index counts shell patterns across all branches as one flat list.
 */
#include "platform/router/route_table.h"

#include <QUrl>

namespace plenora::platform {

Location Location::parse(const QString& text)
{
    Location l;
    // Only the first '?' splits, so "/canvas/dots?id=42" gives path "/canvas/dots" and query
    // id=42.
    const int q = text.indexOf(QLatin1Char('?'));
    l.path = q < 0 ? text : text.left(q);
    if (q >= 0) {
        l.query = QUrlQuery(text.mid(q + 1));
    }
    // A text such as "?x=1" or "" still gets the root path "/".
    if (l.path.isEmpty()) {
        l.path = QStringLiteral("/");
    }
    return l;
}

QString Location::toString() const
{
    const QString q = query.toString(QUrl::FullyEncoded);
    // An empty query gives the bare path, with no trailing '?'.
    return q.isEmpty() ? path : path + QLatin1Char('?') + q;
}

void RouteTable::addPage(const QString& pattern) { pages_.append(pattern); }

void RouteTable::addShellBranch(const QStringList& patterns) { branches_.push_back(patterns); }

QString RouteTable::branchInitialLocation(int branch) const
{
    // An out-of-range index or an empty branch gives an empty string.
    if (branch < 0 || branch >= branchCount() || branches_[branch].isEmpty()) {
        return {};
    }
    return branches_[branch].first();
}

std::optional<QMap<QString, QString>> RouteTable::matchPattern(const QString& pattern, const QString& path)
{
    // Splitting keeps empty segments, so "/a/" (three segments) never matches "/a" (two).
    // "/canvas/:type" against "/canvas/dots" compares ["", "canvas", ":type"] with ["", "canvas",
    // "dots"] and gives {type: "dots"}.
    const QStringList want = pattern.split(QLatin1Char('/'));
    const QStringList got = path.split(QLatin1Char('/'));
    if (want.size() != got.size()) {
        return std::nullopt;
    }
    QMap<QString, QString> params;
    for (int i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            // An empty segment, as in "/canvas/", never binds a parameter.
            if (got[i].isEmpty()) {
                return std::nullopt;
            }
            // The value is percent-decoded; if a name repeats in a pattern, the later segment's
            // value replaces the earlier one.
            params.insert(want[i].mid(1), QUrl::fromPercentEncoding(got[i].toUtf8()));
        } else if (want[i] != got[i]) {
            return std::nullopt;
        }
    }
    return params;
}

RouteMatch RouteTable::match(const QString& path) const
{
    RouteMatch m;
    for (int i = 0; i < pages_.size(); ++i) {
        if (auto params = matchPattern(pages_[i], path)) {
            m.kind = RouteMatch::Kind::Page;
            m.route = i;
            m.pattern = pages_[i];
            m.params = *params;
            return m;
        }
    }
    // A flat index across branches: with two patterns in branch 0, the second pattern of branch 1
    // gets route 3.
    int index = 0;
    for (int b = 0; b < branchCount(); ++b) {
        for (const QString& pattern : branches_[b]) {
            if (auto params = matchPattern(pattern, path)) {
                m.kind = RouteMatch::Kind::ShellBranch;
                m.route = index;
                m.branch = b;
                m.pattern = pattern;
                m.params = *params;
                return m;
            }
            ++index;
        }
    }
    // No match leaves kind NotFound, route -1 and branch -1.
    return m;
}

}  // namespace plenora::platform
