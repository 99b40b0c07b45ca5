#include "control/CommandLog.h"

#include "base/WideText.h"

#include <string_view>

namespace {

// Auto-repeated commands would grow the list without end.
constexpr size_t kMaxEntries = 2000;
constexpr const wchar_t* kAnswerMark = L"  ->  ";

} // namespace

void CommandLog::Attach(HWND listBox) {
    list = listBox;
    waiting.clear();
    entries = 0;
    dropped = 0;
}

size_t CommandLog::Add(const std::wstring& text) {
    if (entries - dropped >= kMaxEntries) {
        SendMessageW(list, LB_DELETESTRING, 0, 0);
        ++dropped;
    }
    const LRESULT index =
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    return entries++;
}

void CommandLog::Written(const wchar_t* sentence, DWORD nowMs) {
    const std::u16string name = CommandName(AsUtf16(sentence));
    if (ExpectsNoReply(name)) {
        Add(std::wstring(sentence) + kAnswerMark + L"no answer expected");
        return;
    }
    const size_t entry = Add(sentence);
    waiting.push_back({name, sentence, entry, nowMs});
}

void CommandLog::Answer(const Waiting& answered, const std::wstring& words) {
    if (answered.entry < dropped) {
        return;
    }
    const auto index = static_cast<WPARAM>(answered.entry - dropped);
    const std::wstring text = answered.sentence + kAnswerMark + words;
    SendMessageW(list, LB_DELETESTRING, index, 0);
    SendMessageW(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
}

void CommandLog::Answered(const CommandReply& reply) {
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->name == reply.to) {
            Answer(*it, Wide(reply.words));
            waiting.erase(it);
            return;
        }
    }
}

void CommandLog::Tick(DWORD nowMs) {
    while (!waiting.empty() && nowMs - waiting.front().sentAt >= kReplyWaitMs) {
        Answer(waiting.front(), L"no reply");
        waiting.pop_front();
    }
}
