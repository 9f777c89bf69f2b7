#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace stock {

// While a view is built: the busy cursor, and, once building has lasted about half a second,
// a progress dialog telling how far it is. Both go when this goes, so that a message about
// a fault is shown with the ordinary cursor.
class ViewProgress {
public:
    explicit ViewProgress(QWidget* parent, int minimumDurationMs = 500);
    ~ViewProgress();
    ViewProgress(const ViewProgress&) = delete;
    ViewProgress& operator=(const ViewProgress&) = delete;

    // Starts a stage of `total` steps with its label; 0 when the total is not known.
    void stage(const QString& label, qsizetype total = 0);
    // Starts a stage whose total is not known beforehand, with a label that counts the steps
    // done: it takes the count as %1.
    void countingStage(const QString& label);
    // `done` steps of the stage are done. Cheap: the dialog is updated only now and then.
    void advance(qsizetype done)
    {
        if ((done & (kStride - 1)) == 0)
            update(done);
    }

    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    static constexpr qsizetype kStride = 1024;
    void begin(const QString& label, qsizetype total, bool counting);
    void update(qsizetype done);

    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    int minimumDurationMs_;
    QString label_;
    bool counting_ = false;
    qsizetype total_ = 0;
};

} // namespace stock
