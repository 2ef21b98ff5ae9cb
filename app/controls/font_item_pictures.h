// Each face's name drawn in its own face, once for the whole program: every font combo's
// list paints these pictures. Loading a face takes far longer than drawing a picture, so
// the pictures of the installed faces are drawn ahead while the program is idle after
// start-up, one face per turn of the event loop, and the list's first opening only copies.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>

class CFontItemPictures {
public:
    struct Item {
        QString family;  // the face to draw in
        QString name;    // the text drawn
    };

    // The program's one set of pictures.
    static CFontItemPictures& Instance();

    // The name drawn in its face and colour on a transparent ground, `height` pixels high,
    // the text vertically centred; drawn now unless it was drawn before.
    const QImage& Picture(const Item& item, QColor colour, int height);
    // Draws these items in both colours at idle time, one face per turn (again for items
    // already drawn costs nothing).
    void DrawAhead(const QList<Item>& items, QColor text, QColor selectedText, int height);
    // Whether everything asked for ahead has been drawn.
    bool AheadDone() const { return m_ahead.isEmpty(); }
    int Count() const { return static_cast<int>(m_pictures.size()); }
    // Forgets every picture (a benchmark's cold start).
    void Clear();

private:
    CFontItemPictures();
    void DrawNextAhead();

    struct Ahead {
        Item item;
        QColor text, selectedText;
        int height;
    };
    QHash<QString, QImage> m_pictures;
    QList<Ahead> m_ahead;
    QTimer m_idle;
};
