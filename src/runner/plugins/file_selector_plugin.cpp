/*
 * Opens one non-blocking file dialog per "openFile" request and answers from its finished signal.
 * Dialogs delete themselves on close; dialogs_ holds guarded pointers so the destructor can delete
 * any still open. context_ is the context of every finished connection, so handlers are
 * disconnected when the plugin goes away.
 */
#include "runner/plugins/file_selector_plugin.h"

#include "runner/plugins/native_plugins.h"
#include "runner/plugins/plugin_channels.h"

#include <QApplication>

namespace plenora::plugins {

// channel_ is declared after context_ and dialogs_, so it is destroyed first and no request
// arrives while they are torn down.
FileSelectorPlugin::FileSelectorPlugin(LumenMessengerRef messenger)
    : channel_(messenger, kFileSelectorChannel,
               [this](const std::string& method, const Json& args, const PluginReply& reply) {
                   handle(method, args, reply);
               })
{
}

FileSelectorPlugin::~FileSelectorPlugin()
{
    // A dialog already closed has a null pointer here, and deleting null does nothing.
    for (const QPointer<QFileDialog>& dialog : dialogs_) {
        delete dialog.data();
    }
}

void FileSelectorPlugin::handle(const std::string& method, const Json& args, const PluginReply& reply)
{
    if (method == "openFile") {
        openFile(args, reply);
    } else {
        reply.error(unknownMethod(method));
    }
}

void FileSelectorPlugin::openFile(const Json& args, const PluginReply& reply)
{
    QStringList filters;
    // Non-string entries are skipped; a missing or empty list leaves the dialog's own filter.
    if (const auto it = args.find("filters"); it != args.end() && it->is_array()) {
        for (const Json& filter : *it) {
            if (filter.is_string()) {
                filters << QString::fromStdString(filter.get<std::string>());
            }
        }
    }
    auto* dialog = new QFileDialog(QApplication::activeWindow(),
                                   QString::fromStdString(PluginChannel::text(args, "title")),
                                   QString::fromStdString(PluginChannel::text(args, "initialDirectory")));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closed dialogs are pruned before adding, so the list does not grow with every request.
    dialogs_.removeAll(nullptr);
    dialogs_ << dialog;
    QObject::connect(dialog, &QDialog::finished, &context_, [dialog, reply](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // A cancelled dialog or an empty selection answers null; otherwise only the first chosen
        // file is sent.
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            reply.result(chosen.first().toStdString());
        } else {
            reply.result(Json());
        }
    });
    // open() returns at once; the reply is sent later from the finished handler.
    dialog->open();
}

}  // namespace plenora::plugins

extern "C" void FileSelectorPluginRegister(LumenPluginRegistrarRef registrar)
{
    plenora::plugins::registerPlugin<plenora::plugins::FileSelectorPlugin>(registrar);
}
