#pragma once

#include "platform/sql/live_query.h"

#include <QObject>

#include <exception>
#include <functional>
#include <vector>

namespace plenora {

// What a page's list shows once its live query fails.
enum class OnListError {
    clear,  // no rows: the list is emptied and drawn again
    keep,   // the rows it showed: nothing changes
};

// Shows a live query's rows on a page until context is destroyed: every new list of rows is
// copied into `rows` and `refresh` draws the page again; a failed read then does as onError
// says. `rows` belongs to the page (it must live as long as context).
template <typename Row>
void showLiveList(platform::sql::LiveQuery<Row>& query, QObject* context, std::vector<Row>& rows, OnListError onError,
                  std::function<void()> refresh)
{
    std::function<void(std::exception_ptr)> failed;
    if (onError == OnListError::clear) {
        failed = [&rows, refresh](std::exception_ptr) {
            rows.clear();
            refresh();
        };
    }
    query.listen(
        context,
        [&rows, refresh](const std::vector<Row>& next) {
            rows = next;
            refresh();
        },
        std::move(failed));
}

}  // namespace plenora
