// The on-air bar's editor: the application context and the window the bar lives in.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/onair/run_bar_host.h"

class CContextRunBarHost : public IRunBarHost {
public:
    explicit CContextRunBarHost(QWidget* bar) : m_bar(bar) {}

    CVexalDoc* ActiveDocument() override;
    void SetPlayDocument(CVexalDoc* doc) override;
    void HandOverEdits() override;
    void UpdateEditedThumbnail() override;
    void TakeToOutput() override;
    ViewCanvas ActiveViewCanvas() override;
    void RefreshActiveView() override;
    QWidget* MainWindow() override;
    int MainClientWidth() override;
    void SetViewPreviewFlag(bool shown) override;

private:
    QPointer<QWidget> m_bar;
};
