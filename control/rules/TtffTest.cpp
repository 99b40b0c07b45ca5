#include "control/rules/TtffTest.h"

namespace {

// "$GPRMC", "$GNGSA", ...: any talker.
bool IsSentence(std::u16string_view address, std::u16string_view type) {
    return address.size() == 6 && address.front() == u'$' && address.substr(3) == type;
}

} // namespace

FixReport ReportedFix(const LeadingFields& fields) {
    if (IsSentence(fields.address, u"RMC")) {
        return fields.second == u"A" ? FixReport::Fix : FixReport::NoFix;
    }
    if (IsSentence(fields.address, u"GSA")) {
        const std::u16string_view mode = fields.second;
        if (mode == u"3") {
            return FixReport::Fix3D;
        }
        return mode == u"2" ? FixReport::Fix2D : FixReport::NoFix;
    }
    return FixReport::Silent;
}

TtffTest::Step TtffTest::Start(int runs, uint32_t timeoutMs) {
    done.clear();
    total = runs;
    timeout = timeoutMs;
    running = true;
    return NextRun();
}

TtffTest::Step TtffTest::NextRun() {
    if (static_cast<int>(done.size()) >= total) {
        running = false;
        return Step::Finished;
    }
    restartWritten = false;
    fixSeen = false;
    holding = false;
    restartSeen = false;
    return Step::Restart;
}

void TtffTest::RestartWritten(uint32_t nowMs) {
    if (!running || restartWritten) {
        return;
    }
    restartWritten = true;
    restartAt = nowMs;
}

TtffTest::Step TtffTest::OnFix(FixReport fix, uint32_t nowMs) {
    if (!running || !restartWritten) {
        return Step::Wait;
    }
    if (fix == FixReport::Silent) {
        return Step::Wait;
    }
    if (fix == FixReport::NoFix) {
        holding = false; // a fix must hold unbroken before the next restart
        restartSeen = true;
        return Step::Wait;
    }
    // Lines sent before the module took the restart may still be on their way; its fix counts
    // only once it has reported having none.
    if (!restartSeen) {
        return Step::Wait;
    }
    if (!holding) {
        holding = true;
        holdFrom = nowMs;
    }
    if (!fixSeen) {
        fixSeen = true;
        done.push_back({nowMs - restartAt, fix});
        return Step::RunDone;
    }
    // An RMC cannot tell 2D from 3D; the GSA of the same fix can.
    if (done.back().fix == FixReport::Fix && fix != FixReport::Fix) {
        done.back().fix = fix;
    }
    return Step::Wait;
}

TtffTest::Step TtffTest::OnTick(uint32_t nowMs) {
    if (!running || !restartWritten) {
        return Step::Wait;
    }
    if (!fixSeen) {
        if (nowMs - restartAt < timeout) {
            return Step::Wait;
        }
        done.push_back({nowMs - restartAt, FixReport::NoFix});
        fixSeen = true;
        return Step::RunDone;
    }
    const bool timedOut = done.back().fix == FixReport::NoFix;
    if (!timedOut && !(holding && nowMs - holdFrom >= kHoldMs)) {
        return Step::Wait;
    }
    return NextRun();
}
