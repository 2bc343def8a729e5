#pragma once

#include "runner/plugins/plugin_channel.h"

#include <QFileDialog>
#include <QList>
#include <QObject>
#include <QPointer>

namespace plenora::plugins {

// Lets the user pick a file with the toolkit's file dialog. The dialog is window-modal over the
// active window and does not block the event loop; the answer comes when it closes.
class FileSelectorPlugin {
public:
    explicit FileSelectorPlugin(LumenMessengerRef messenger);
    ~FileSelectorPlugin();

private:
    void handle(const std::string& method, const Json& args, const PluginReply& reply);
    void openFile(const Json& args, const PluginReply& reply);

    QObject context_;
    QList<QPointer<QFileDialog>> dialogs_;
    PluginChannel channel_;
};

}  // namespace plenora::plugins
