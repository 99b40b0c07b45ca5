// What opening the link and restarting the receiver both begin with: an empty sky view, a
// first-fix clock that the next line starts again, and the title without a time.
#pragma once

class SentenceIntake;
class SkyView;
class WindowObject;

class FreshStart {
public:
    FreshStart(const WindowObject& owner, SkyView& skyView, SentenceIntake& intake);

    void Begin() const;
    // The link closed: the epoch under way counts.
    void End() const;
    // Begin, for a port just opened or a replay just started: the epoch under way ends in the
    // last session, and the panes hear of the new session.
    void BeginSession(bool replay) const;

private:
    const WindowObject& owner;
    SkyView& skyView;
    SentenceIntake& intake;
};
