/*
 * Runs the application out of its loaded library and joins it to the plug-ins. The registrars
 * share one messenger and one launcher slot; requests to open web pages go to that slot's
 * launcher, or get a false answer while it is empty.
 */
#include "host/win32/embedding/engine.h"

#include <vector>

Engine::Engine(Project project) : project_(std::move(project)) {}

Engine::~Engine() {
  // Plug-ins finish their work first; whatever they answered after the last
  // frame holds the application's code and goes before the library does.
  registrars_.clear();
  registeredLauncher_.reset();
  messenger_.discardPending();
}

bool Engine::load(std::string& error) { return library_.load(project_.appLibrary, error); }

bool Engine::run(toolkit::Platform& platform) {
  if (library_.entry() == nullptr) return false;
  platform_ = &platform;
  // The pointers lead into project_.arguments, so those strings must not change while the entry
  // runs. The closing null is not counted: two arguments give a count of 2 and three pointers.
  std::vector<const char*> argv;
  for (const std::string& argument : project_.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return library_.entry()(platform, static_cast<int>(project_.arguments.size()), argv.data()) == 0;
}

PluginRegistrar& Engine::registrarForPlugin(const std::string& name) {
  // A new name gets an empty slot, filled below; asking again returns the same registrar.
  auto& registrar = registrars_[name];
  if (!registrar) registrar = std::make_unique<PluginRegistrar>(messenger_, registeredLauncher_);
  return *registrar;
}

void Engine::reloadSystemFonts() {
  if (platform_ != nullptr) platform_->requestRedraw();
}

void Engine::PluginUrlLauncher::canLaunch(const std::string& url, std::function<void(bool)> done) {
  if (engine_.registeredLauncher_) return engine_.registeredLauncher_->canLaunch(url, std::move(done));
  // Even this refusal goes through the queue, so `done` is not called from inside canLaunch.
  engine_.messenger_.post([done = std::move(done)] { done(false); });
}

void Engine::PluginUrlLauncher::launch(const std::string& url, std::function<void(bool)> done) {
  if (engine_.registeredLauncher_) return engine_.registeredLauncher_->launch(url, std::move(done));
  engine_.messenger_.post([done = std::move(done)] { done(false); });
}
