/*
 * Gives the registrar a shell launcher that answers through the registrar's messenger.
 */
#include "host/win32/web_link_plugin/web_link_plugin.h"

#include "host/win32/web_link_plugin/shell_url_launcher.h"

void registerWebLinkPlugin(PluginRegistrar& registrar) {
  registrar.setUrlLauncher(std::make_unique<ShellUrlLauncher>(registrar.messenger()));
}
