#pragma once
// vxsp studio SITEDIR [--port N] [--run-url URL]: serves the studio for a
// site folder on the loopback address until it is stopped.
#include <CLI/CLI.hpp>

#include "cli/Commands.h"

namespace vx::studio {

cli::Command addStudioCommand(CLI::App& app);

}  // namespace vx::studio
