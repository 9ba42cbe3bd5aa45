#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace doc {
class OwnedCatalogue;
}

namespace cli {

// An option a command accepts: "--json", or "-o" taking a value.
struct OptionSpec {
    const char* name;
    bool takesValue;
};

// A command line after option parsing: positional arguments in order, and the options given.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // name -> value ("" for a flag)
    // The catalogue the command works on: the built-in one, or the one --catalogue read, which
    // catalogueOwner keeps alive.
    core::Catalogue catalogue = core::BuiltInCatalogue;
    std::shared_ptr<const doc::OwnedCatalogue> catalogueOwner;

    bool Has(const std::string& name) const { return options.count(name) != 0; }
    // The option's value, or def when the option was not given.
    std::string Value(const std::string& name, const std::string& def) const;
};

// Splits tokens into options and positional arguments. An option's value is the next token or
// follows "=" ("--step=0.1"); "--" ends the options. A token that reads as a number ("-1",
// "-inf") is positional, so that a negative position is refused for what it is. "--help" is
// always accepted. Unknown, repeated or value-less options throw a usage error.
Args ParseArgs(const std::vector<std::string>& tokens, const std::vector<OptionSpec>& specs);

}  // namespace cli
