// A button that shows a page as a 120 x 90 picture of 5-5-5 RGB pixels with the page's
// number in its corner: number -2 is an empty flat frame, -1 the picture alone.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <cstdint>

class CThumbButton : public QAbstractButton {
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 90;
    static constexpr int kEmpty = -2;
    static constexpr int kPictureOnly = -1;

    explicit CThumbButton(QWidget* parent = nullptr);

    // Rows of 120 words, top row first; null leaves a black picture. Redraws at once.
    void SetImage(int number, const uint16_t* pixels);
    // Picture and number of another button.
    void CopyFrom(const CThumbButton& other);
    // Black picture, number kept.
    void ClearPicture();

    int GetNumber() const { return m_number; }
    const QImage& GetPicture() const { return m_picture; }

    QSize sizeHint() const override { return {kWidth + 4, kHeight + 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;  // RGB555, the bitmap's layout
    int m_number = kEmpty;
};
