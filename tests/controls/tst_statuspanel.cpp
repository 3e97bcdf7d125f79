#include "testenv.h"

#include "controls/statuspanel.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QTextEdit>

#include <memory>

// Status panels whose text changes at each key: sized by the bar as any label
// is, without the window laid out again for a text of the same width.
class TestStatusPanel : public QObject
{
    Q_OBJECT

    static constexpr int MinimumWidth = 70;

    // Counts the layout requests that reach the watched widgets.
    class LayoutRequests : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::LayoutRequest)
                ++count;
            return false;
        }
    };

    // Main windows whose status bars hold a stretching label, then the panel;
    // the twin window holds a plain label in the panel's place.
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<QMainWindow> m_twin;
    QLabel *m_first = nullptr;
    StatusPanel *m_panel = nullptr;
    QLabel *m_label = nullptr;

    static QLabel *firstLabel(QMainWindow &window)
    {
        window.setCentralWidget(new QTextEdit);
        auto *first = new QLabel(QStringLiteral("Nous sommes le dimanche"));
        first->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        window.statusBar()->addWidget(first, 1);
        window.resize(600, 300);
        return first;
    }

    [[nodiscard]] bool show()
    {
        m_window = std::make_unique<QMainWindow>();
        m_twin = std::make_unique<QMainWindow>();
        m_first = firstLabel(*m_window);
        firstLabel(*m_twin);
        m_panel = new StatusPanel(MinimumWidth);
        m_label = new QLabel;
        m_label->setMinimumWidth(MinimumWidth);
        for (QLabel *panel : {static_cast<QLabel *>(m_panel), m_label})
            panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_window->statusBar()->addWidget(m_panel);
        m_twin->statusBar()->addWidget(m_label);
        for (QMainWindow *w : {m_window.get(), m_twin.get()}) {
            w->show();
            PM_VERIFY(Await::exposed(w));
        }
        return true;
    }

    void setBarFont(const QFont &font)
    {
        m_window->statusBar()->setFont(font);
        m_twin->statusBar()->setFont(font);
    }

    // Each text in turn, as the caret's moves would show them.
    void showTexts(const QStringList &texts)
    {
        for (const QString &text : texts) {
            m_panel->showText(text);
            m_label->setText(text);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

    // The place the plain label has in its bar.
    [[nodiscard]] bool sizedAsALabel()
    {
        PM_COMPARE(m_panel->text(), m_label->text());
        PM_COMPARE(m_panel->geometry(), m_label->geometry());
        PM_COMPARE(m_window->statusBar()->height(), m_twin->statusBar()->height());
        PM_COMPARE(m_panel->width(), qMax(MinimumWidth, m_panel->sizeHint().width()));
        return true;
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        m_twin.reset();
    }

    // clang-format off
    void sizedAsTheTextNeeds_data()
    {
        QTest::addColumn<QStringList>("texts");
        const QString wide = QStringLiteral("Lig. 1\u00A0234\u00A0567/1\u00A0234\u00A0567");
        QTest::newRow("short") << QStringList{"col. 1", "col. 2", "col. 3"};
        QTest::newRow("wider than the minimum") << QStringList{"col. 1", "col. 2", wide};
        QTest::newRow("wider, then short again") << QStringList{"col. 1", "col. 2", wide, wide + "8", "col. 4"};
        QTest::newRow("wider and wider") << QStringList{"col. 1", wide, wide + wide};
        QTest::newRow("empty") << QStringList{"col. 1", "col. 2", QString()};
    }
    // clang-format on
    void sizedAsTheTextNeeds()
    {
        QFETCH(QStringList, texts);
        QVERIFY(show());
        showTexts(texts);
        QVERIFY(sizedAsALabel());
    }

    void sameWidthLeavesTheWindowLayoutAlone()
    {
        QVERIFY(show());
        showTexts({QStringLiteral("col. 1"), QStringLiteral("col. 2")});
        QVERIFY(m_panel->holdsSize());
        LayoutRequests requests;
        m_window->installEventFilter(&requests);
        m_window->statusBar()->installEventFilter(&requests);
        showTexts({QStringLiteral("col. 3"), QStringLiteral("col. 4"), QStringLiteral("col. 5")});
        QCOMPARE(requests.count, 0);
        QVERIFY(sizedAsALabel());
        // A label's new text has the bar, then the window, laid out again.
        m_first->setText(QStringLiteral("Nous sommes le lundi"));
        QCoreApplication::processEvents();
        QVERIFY(requests.count > 0);
    }

    void followsANewFont()
    {
        QVERIFY(show());
        // Texts narrower than the minimum width, in any of these fonts.
        showTexts({QStringLiteral("1"), QStringLiteral("2")});
        QVERIFY(m_panel->holdsSize());
        QFont font = m_window->statusBar()->font();
        for (const int points : {font.pointSize() * 2, font.pointSize() / 2}) {
            font.setPointSize(points);
            setBarFont(font);
            // A text shown before the bar has laid the new font out.
            showTexts({QStringLiteral("3")});
            QVERIFY(sizedAsALabel());
            // Held again at its new size by the next texts.
            showTexts({QStringLiteral("4"), QStringLiteral("5")});
            QVERIFY(m_panel->holdsSize());
            QVERIFY(sizedAsALabel());
        }
    }

    void hiddenBarHoldsNothing()
    {
        QVERIFY(show());
        m_window->statusBar()->hide();
        showTexts({QStringLiteral("col. 1"), QStringLiteral("col. 2")});
        QVERIFY(!m_panel->holdsSize());
        m_window->statusBar()->show();
        showTexts({QStringLiteral("col. 3"), QStringLiteral("col. 4")});
        QVERIFY(sizedAsALabel());
    }
};

PM_TEST_MAIN(TestStatusPanel)
#include "tst_statuspanel.moc"
