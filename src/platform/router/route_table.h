#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <optional>
#include <vector>

namespace plenora::platform {

// A location: a path and its query, as in "/canvas/dots?id=42".
struct Location {
    QString path;
    QUrlQuery query;

    static Location parse(const QString& text);
    QString toString() const;
    bool operator==(const Location& o) const { return toString() == o.toString(); }
};

// What a path matched in the route table.
struct RouteMatch {
    enum class Kind { Page, ShellBranch, NotFound };
    Kind kind = Kind::NotFound;
    int route = -1;   // index into the table's pages or, for the shell, into its routes
    int branch = -1;  // shell branch index
    QString pattern;  // the matched pattern, e.g. "/canvas/:type"
    QMap<QString, QString> params;
};

// The route table: full-window pages first, then the shell's branches, matched in that order.
// Patterns are exact paths whose segments may be parameters (":name").
class RouteTable {
public:
    void addPage(const QString& pattern);
    // A branch of the shell; its first path is its initial location.
    void addShellBranch(const QStringList& patterns);

    RouteMatch match(const QString& path) const;
    int branchCount() const { return static_cast<int>(branches_.size()); }
    QString branchInitialLocation(int branch) const;
    // The patterns of a branch, its initial location first.
    const QStringList& branchPatterns(int branch) const { return branches_.at(static_cast<size_t>(branch)); }
    const QStringList& pages() const { return pages_; }

    // Matches one pattern against a path; gives the parameters when it fits.
    static std::optional<QMap<QString, QString>> matchPattern(const QString& pattern, const QString& path);

private:
    QStringList pages_;
    std::vector<QStringList> branches_;
};

}  // namespace plenora::platform
