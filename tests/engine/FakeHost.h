/*
 * Stands in for the engine's host in tests: it records status text, log lines and folders asked to
 * open, counts questions, and answers them with answerOpenFolder.
 */
#pragma once

#include <string>
#include <vector>

#include "EngineHost.h"

// Records what the engine shows and answers its question as told.
class FakeHost : public korvinta::EngineHost {
public:
    korvinta::EngineOptions options;
    // What AskOpenOutputFolder returns to the engine.
    bool answerOpenFolder = false;

    std::string status;
    std::vector<std::string> log;
    // Counts each call of AskOpenOutputFolder, whatever it answers.
    int questionsAsked = 0;
    std::vector<std::string> openedFolders;

    void SetStatusText(const std::string& text) override { status = text; }
    void AppendLog(const std::string& line) override { log.push_back(line); }
    korvinta::EngineOptions Options() const override { return options; }
    bool AskOpenOutputFolder() override {
        ++questionsAsked;
        return answerOpenFolder;
    }
    void OpenFolder(const std::string& folder) override { openedFolders.push_back(folder); }
};
