// The application library's entry, looked up by the host after loading it.
#include "app/main.h"

BRELO_APP_EXPORT int brelo_app_main(toolkit::Platform& platform, int argc, const char* const* argv) {
  return app::main(platform, argc, argv);
}
