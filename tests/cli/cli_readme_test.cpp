#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runner.h"

namespace {

// The README's worked examples: each "$ quentorix-cli ..." line of its sh blocks with the lines
// printed under it.
struct Example {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
};

std::vector<Example> ReadmeExamples() {
    std::ifstream file(QX_README);
    std::vector<Example> examples;
    bool inBlock = false;
    bool inExample = false;  // the lines read belong to the last example
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock && line == "```sh";
            inExample = false;
            continue;
        }
        const std::string prompt = "$ quentorix-cli ";
        if (inBlock && line.rfind(prompt, 0) == 0) {
            Example example;
            std::istringstream words(line.substr(prompt.size()));
            for (std::string word; words >> word;) {
                example.arguments.push_back(word);
            }
            examples.push_back(example);
            inExample = true;
        } else if (inBlock && line.rfind("$ ", 0) == 0) {
            inExample = false;
        } else if (inBlock && inExample && !line.empty()) {
            examples.back().lines.push_back(line);
        }
    }
    return examples;
}

// Every figure the README prints is what the tool prints, digit for digit and in that order;
// the tool may print lines the README leaves out.
TEST(CliReadme, WorkedExamplesPrintTheirDigits) {
    const std::vector<Example> examples = ReadmeExamples();
    int checked = 0;
    for (const Example& example : examples) {
        if (example.lines.empty() || example.arguments.empty() ||
            (example.arguments[0] != "flow" && example.arguments[0] != "setting" &&
             example.arguments[0] != "dp" && example.arguments[0] != "select")) {
            continue;
        }
        const CliRun run = RunCli(example.arguments);
        ASSERT_EQ(run.status, 0) << example.arguments[0] << ": " << run.err;
        std::size_t at = 0;
        for (const std::string& line : example.lines) {
            const std::size_t found = run.out.find(line + "\n", at);
            EXPECT_NE(found, std::string::npos) << line << "\nin\n" << run.out;
            at = found == std::string::npos ? at : found + line.size();
        }
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

}  // namespace
