// The session analysis of a whole log: its figures as one JSON object (--format summary), the
// report page the window exports (--format html) or its table of epochs (--format csv),
// computed by the window's code.
#pragma once

#include "StateWriter.h"
#include "analysis/Reference.h"
#include "analysis/SessionHistory.h"

#include <cstdio>
#include <string>

class SessionOutput : public StateWriter {
public:
    enum class Form { Summary, Html, Csv };

    SessionOutput(std::FILE* file, Form form, const Reference& reference, std::string source)
        : file(file), form(form), reference(reference), source(std::move(source)) {}
    void Epoch(long long line, const EpochRecord& record, const SkyData& sky,
               const ReplayHost& host) override;
    bool End(long long line, const SkyData& sky, const ReplayHost& host) override;

private:
    std::FILE* file;
    Form form;
    Reference reference;
    std::string source;
    SessionHistory history;
};
