#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace stock {

// While a view is built: the busy cursor, and, once building has lasted about half a second,
// a progress dialog telling how far it is. Both go when this goes, so that a message about
// a fault is shown with the ordinary cursor.
//
// The dialog is updated by the time that has passed, not by the steps done: a tenth of a
// second after its last update, whatever the speed of the steps, so that the window answers
// as often on a slow disk as on a fast one and a fast listing spends nothing on repainting.
class ViewProgress {
public:
    // Milliseconds since the build began; tests drive their own clock.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kUpdateIntervalMs = 100;

    // Without a clock, the time since this was made.
    explicit ViewProgress(QWidget* parent, int minimumDurationMs = 500, Clock clock = {});
    ~ViewProgress();
    ViewProgress(const ViewProgress&) = delete;
    ViewProgress& operator=(const ViewProgress&) = delete;

    // Starts a stage of `total` steps with its label; 0 when the total is not known.
    void stage(const QString& label, qsizetype total = 0);
    // Starts a stage whose total is not known beforehand, with a label that counts the steps
    // done: it takes the count as %1.
    void countingStage(const QString& label);
    // `done` steps of the stage are done. Cheap: the clock is read only every few steps, and
    // the dialog is updated when an interval has passed and when the last step is done.
    void advance(qsizetype done)
    {
        if ((done & (kClockStride - 1)) == 0 || done == total_)
            advanceChecked(done);
    }

    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    static constexpr qsizetype kClockStride = 64;
    void begin(const QString& label, qsizetype total, bool counting);
    void advanceChecked(qsizetype done);
    void update(qsizetype done);

    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceStart_;
    Clock clock_;
    int minimumDurationMs_;
    QString label_;
    bool counting_ = false;
    qsizetype total_ = 0;
    qint64 lastUpdateMs_ = 0;
    int updates_ = 0;
};

} // namespace stock
