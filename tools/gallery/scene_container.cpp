/*
 * Builds, on first use, one provider container whose database provider returns an SQLite database
 * kept in a temporary folder, and keeps it for every scene. releaseSceneContainer tears it down in
 * order: container, then database, then folder.
 */
#include "gallery/scenes.h"

#include "data/app_database.h"
#include "data/database_provider.h"

#include <QTemporaryDir>

#include <memory>

namespace gallery {

using namespace plenora;

namespace {

struct Held {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<platform::ProviderContainer> container;
};

std::unique_ptr<Held>& held()
{
    static std::unique_ptr<Held> h;
    return h;
}

}  // namespace

platform::ProviderContainer& sceneContainer()
{
    std::unique_ptr<Held>& h = held();
    if (!h) {
        h = std::make_unique<Held>();
        h->db = std::make_unique<AppDatabase>(h->dir.filePath(QStringLiteral("gallery.sqlite")));
        h->container = std::make_unique<platform::ProviderContainer>();
        AppDatabase* raw = h->db.get();
        // The lambda hands out a raw pointer, so the container does not own the database; Held
        // does.
        h->container->overrideProvider(databaseProvider, [raw](platform::Ref&) { return raw; });
    }
    return *h->container;
}

void releaseSceneContainer()
{
    std::unique_ptr<Held>& h = held();
    if (h) {
        h->container.reset();  // its providers read the database while they go
        h->db.reset();
        h.reset();
    }
}

}  // namespace gallery
