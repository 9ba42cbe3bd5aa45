/*
 * Sorts a command line into positional arguments and options in one pass from left to right,
 * checking each option against the command's specs. The first token that breaks a rule throws
 * UsageError, so a caller gets either a complete Args or none.
 */
#include "cli/args.h"

#include <charconv>

#include "cli/cli_error.h"

namespace cli {
namespace {

// The whole token must be consumed: "-1.5" is a number, "-1x" is not. A value too large for a
// double, such as "-1e999", still counts, since only invalid_argument is refused.
bool ReadsAsNumber(const std::string& token) {
    double value = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    return result.ptr == end && result.ec != std::errc::invalid_argument;
}

const OptionSpec* FindSpec(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& option : specs) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

std::string Args::Value(const std::string& name, const std::string& def) const {
    const auto it = options.find(name);
    return it == options.end() ? def : it->second;
}

Args ParseArgs(const std::vector<std::string>& tokens, const std::vector<OptionSpec>& specs) {
    static const OptionSpec kHelp{"--help", false};
    Args args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        // A lone "-" is positional too, as is a second "--" once the first has ended the options.
        if (optionsEnded || token.size() < 2 || token[0] != '-' || ReadsAsNumber(token)) {
            args.positional.push_back(token);
            continue;
        }
        if (token == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = token;
        std::string value;
        bool inlineValue = false;
        const std::size_t equals = token.find('=');
        // Splits at the first "=", so "--a=b=c" gives the value "b=c". A single-dash token is
        // looked up whole.
        if (token.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = token.substr(0, equals);
            value = token.substr(equals + 1);
            inlineValue = true;
        }
        const OptionSpec* option = name == kHelp.name ? &kHelp : FindSpec(specs, name);
        if (option == nullptr) {
            throw UsageError("unknown option " + name);
        }
        if (args.Has(name)) {
            throw UsageError("option " + name + " given twice");
        }
        // "--step=" counts as an inline empty value and leaves the next token alone. Without "=",
        // the next token is taken whatever it starts with.
        if (option->takesValue && !inlineValue) {
            if (i + 1 >= tokens.size()) {
                throw UsageError("option " + name + " needs a value");
            }
            value = tokens[++i];
        } else if (!option->takesValue && inlineValue) {
            throw UsageError("option " + name + " takes no value");
        }
        args.options[name] = value;
    }
    return args;
}

}  // namespace cli
