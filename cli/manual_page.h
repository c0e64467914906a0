#pragma once
// The sections of numsieve-cli's manual page (packaging/numsieve-cli.1) that
// the tables of commands and options decide, as troff text: a test holds the
// page to them, so a command or option that changes shows where the page
// has to follow.

#include <string>
#include <string_view>

namespace numsieve::cli {

// The body of ".SH SYNOPSIS": one line per command, then COMMAND --help,
// --help and --version, separated by ".br".
std::string manual_synopsis();

// The body of ".SH OPTIONS": one ".TP" entry per option with the commands
// that take it, then --help and --version.
std::string manual_options();

// A command's usage as troff: the option names and the words typed as
// written in bold, the values in italics ("SCHEME.json", "N", "a").
std::string troff_usage(std::string_view usage);

}  // namespace numsieve::cli
