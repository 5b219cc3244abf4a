#pragma once
// Notes a window's first paint, for start-up timings that end there.
#include <QEvent>
#include <QWidget>

namespace bench {

class PremiereImage : public QObject {
public:
    explicit PremiereImage(QWidget* w) { w->installEventFilter(this); }
    bool peinte = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            peinte = true;
        return false;
    }
};

} // namespace bench
