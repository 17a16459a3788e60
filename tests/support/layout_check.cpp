#include "layout_check.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QSizeGrip>
#include <QStyle>
#include <QAbstractItemView>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "foundation/language.h"
#include "foundation/settings.h"

namespace corvane::test {

namespace {

// Pixels a text or a widget may pass its bound before it counts as cut:
// rounding in the font metrics and one-pixel frame overlaps, not more.
constexpr int kTolerance = 2;

std::string nameOf(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
  return (name + QStringLiteral(" [") + QString::fromLatin1(w->metaObject()->className()) + QStringLiteral("]"))
      .toStdString();
}

std::string rectText(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
         std::to_string(r.y());
}

bool isInternal(const QWidget* w) { return w->objectName().startsWith(QStringLiteral("qt_")); }

// Children a Qt widget makes and places itself (viewports, editors, arrows).
bool placesOwnChildren(const QWidget* w) {
  return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || isInternal(w);
}

bool isDecoration(const QWidget* w) {
  return qobject_cast<const QFocusFrame*>(w) || qobject_cast<const QRubberBand*>(w) ||
         qobject_cast<const QSizeGrip*>(w);
}

// Inside a scrolling viewport the content may reach past the visible part.
bool scrolls(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p->objectName() == QStringLiteral("qt_scrollarea_viewport")) return true;
  return false;
}

// A group box or bare frame drawn behind the controls it frames (placed as
// their sibling, as dialog templates do) may hold them wholly.
bool frames(const QWidget* outer, const QWidget* inner) {
  const bool frameKind = qobject_cast<const QGroupBox*>(outer) ||
                         QString::fromLatin1(outer->metaObject()->className()) == QStringLiteral("QFrame");
  return frameKind && outer->geometry().adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance)
                          .contains(inner->geometry());
}

QString plainOf(const QLabel* l) {
  if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
  }
  return l->text();
}

void checkLabel(const QLabel* l, std::vector<std::string>& out) {
  if (l->text().isEmpty()) return;  // a value label not yet filled, or a picture
  const QFontMetrics fm(l->font());
  QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  int indent = l->indent();
  if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
  if (indent > 0) {
    const Qt::Alignment a = l->alignment();
    if (a & Qt::AlignLeft) cr.setLeft(cr.left() + indent);
    if (a & Qt::AlignRight) cr.setRight(cr.right() - indent);
    if (a & Qt::AlignTop) cr.setTop(cr.top() + indent);
    if (a & Qt::AlignBottom) cr.setBottom(cr.bottom() - indent);
  }
  const QString text = plainOf(l);
  const int flags = (l->buddy() ? Qt::TextShowMnemonic : 0) | (l->wordWrap() ? Qt::TextWordWrap : 0);
  const QRect need = fm.boundingRect(QRect(0, 0, cr.width(), 100000), flags, text);
  if (need.width() > cr.width() + kTolerance || need.height() > cr.height() + kTolerance)
    out.push_back(nameOf(l) + ": \"" + text.toStdString() + "\" needs " + std::to_string(need.width()) + "x" +
                  std::to_string(need.height()) + " but has " + std::to_string(cr.width()) + "x" +
                  std::to_string(cr.height()));
}

void checkButton(const QAbstractButton* b, std::vector<std::string>& out) {
  QStyle::SubElement element;
  if (qobject_cast<const QPushButton*>(b)) element = QStyle::SE_PushButtonContents;
  else if (qobject_cast<const QCheckBox*>(b)) element = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(b)) element = QStyle::SE_RadioButtonContents;
  else return;  // tool buttons show pictures and elide on their own
  if (b->text().isEmpty()) {
    // A push button has nothing else to name it; check boxes and option
    // buttons of the old forms may leave their caption to a label beside
    // them (checked by the caller, who sees the whole form).
    if (b->icon().isNull() && element == QStyle::SE_PushButtonContents)
      out.push_back(nameOf(b) + ": shows an empty caption");
    return;
  }
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  if (const auto* push = qobject_cast<const QPushButton*>(b)) {
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isFlat()) opt.features |= QStyleOptionButton::Flat;
  }
  const QRect cr = b->style()->subElementRect(element, &opt, b);
  const QFontMetrics fm(b->font());
  QSize need = fm.size(Qt::TextShowMnemonic, b->text());
  if (!b->icon().isNull() && element == QStyle::SE_PushButtonContents) need.rwidth() += b->iconSize().width() + 4;
  if (need.width() > cr.width() + kTolerance || need.height() > cr.height() + kTolerance)
    out.push_back(nameOf(b) + ": \"" + b->text().toStdString() + "\" needs " + std::to_string(need.width()) + "x" +
                  std::to_string(need.height()) + " but has " + std::to_string(cr.width()) + "x" +
                  std::to_string(cr.height()));
}

void checkTabs(const QTabBar* bar, std::vector<std::string>& out) {
  const QRect inside = bar->rect().adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
  const QFontMetrics fm(bar->font());
  const bool upright = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                       bar->shape() == QTabBar::TriangularNorth || bar->shape() == QTabBar::TriangularSouth;
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    const std::string which = nameOf(bar) + " tab " + std::to_string(i);
    const QString text = bar->tabText(i);
    if (text.isEmpty()) {
      if (bar->tabIcon(i).isNull()) out.push_back(which + ": shows an empty caption");
      continue;
    }
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.shape = bar->shape();
    opt.rect = bar->tabRect(i);
    opt.text = text;
    opt.icon = bar->tabIcon(i);
    opt.iconSize = bar->iconSize();
    opt.documentMode = bar->documentMode();
    // Tabs are placed when the bar is shown.
    if (bar->isVisible() && !inside.contains(opt.rect)) out.push_back(which + " \"" + text.toStdString() + "\" lies outside its tab bar");
    const QRect cr = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
    const int room = upright ? cr.width() : cr.height();
    const int need = fm.size(Qt::TextShowMnemonic, text).width();
    if (need > room + kTolerance)
      out.push_back(which + ": \"" + text.toStdString() + "\" needs " + std::to_string(need) + " but has " +
                    std::to_string(room));
  }
}

// A drop-down list, opened: every entry fits the list that drops down.
void checkCombo(QComboBox* c, std::vector<std::string>& out) {
  if (!c->isVisible() || c->count() == 0) return;
  c->showPopup();
  QAbstractItemView* list = c->view();
  const int room = list->viewport()->width();
  for (int i = 0; i < c->count(); ++i) {
    const int need = list->fontMetrics().horizontalAdvance(c->itemText(i));
    if (need > room + kTolerance)
      out.push_back(nameOf(c) + " entry " + std::to_string(i) + ": \"" + c->itemText(i).toStdString() +
                    "\" needs " + std::to_string(need) + " but its list has " + std::to_string(room));
  }
  c->hidePopup();
}

// The closed box: its current text fits the box's text area (the edit
// field the style leaves beside the arrow, less the line edit's own margins
// when the box is editable).
void checkClosedCombo(const QComboBox* c, std::vector<std::string>& out) {
  const QString text = c->currentText();
  if (text.isEmpty()) return;
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = c->isEditable();
  opt.frame = c->hasFrame();
  opt.currentText = text;
  opt.subControls = QStyle::SC_All;
  int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
  if (const QLineEdit* edit = c->lineEdit()) {
    const QMargins m = edit->textMargins();
    // QLineEdit keeps two pixels free at either side of its text.
    room = edit->contentsRect().width() - m.left() - m.right() - 4;
  }
  const int need = QFontMetrics(c->font()).horizontalAdvance(text);
  if (need > room + kTolerance)
    out.push_back(nameOf(c) + ": shown text \"" + text.toStdString() + "\" needs " + std::to_string(need) +
                  " but the closed box has " + std::to_string(room));
}

// A group box's title (and its check box, when it has one) fits within the
// box's width.
void checkGroupBox(const QGroupBox* g, std::vector<std::string>& out) {
  if (g->title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g->alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const QFontMetrics fm(g->font());
  const QSize text = fm.size(Qt::TextShowMnemonic, g->title());
  int left = label.left();
  if (g->isCheckable())
    left = std::min(left, g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g).left());
  const int room = g->width() - std::max(0, left);
  const int need = label.left() - std::max(0, left) + text.width();
  if (need > room + kTolerance || left < -kTolerance)
    out.push_back(nameOf(g) + ": title \"" + g->title().toStdString() + "\" needs " + std::to_string(need) +
                  " but the group box has " + std::to_string(room));
}

// A check box or option button without a caption needs a label that names
// it: a label whose buddy it is, or the nearest widget at its left or right
// on its row being a label with a text.
bool namedBeside(const QAbstractButton* b, const QWidget& form, const std::vector<QWidget*>& shown) {
  const QRect me(b->mapTo(&form, QPoint(0, 0)), b->size());
  const QWidget* nearestLeft = nullptr;
  const QWidget* nearestRight = nullptr;
  int leftGap = 1 << 30, rightGap = 1 << 30;
  for (const QWidget* w : shown) {
    if (w == b || isInternal(w) || placesOwnChildren(w->parentWidget())) continue;
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy() == b && !l->text().isEmpty()) return true;
    const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
    if (r.contains(me) || me.contains(r)) continue;  // a frame around it, or something on it
    const int rowCentre = r.center().y();
    const bool sameRow = (rowCentre >= me.top() && rowCentre <= me.bottom()) ||
                         (me.center().y() >= r.top() && me.center().y() <= r.bottom());
    if (!sameRow) continue;
    if (r.right() <= me.left() + kTolerance && me.left() - r.right() < leftGap) {
      leftGap = me.left() - r.right();
      nearestLeft = w;
    } else if (r.left() >= me.right() - kTolerance && r.left() - me.right() < rightGap) {
      rightGap = r.left() - me.right();
      nearestRight = w;
    }
  }
  auto names = [](const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->text().trimmed().isEmpty();
  };
  return names(nearestLeft) || names(nearestRight);
}



// One look at the form as it stands: every check on what is visible now.
// Problems are added once each (a form is looked at once per page of its
// tab widgets, and what lies outside them is seen each time).
void checkAsShown(QWidget& form, const std::function<bool(const QWidget*)>& exempted, std::vector<std::string>& out) {
  form.ensurePolished();
  if (form.layout()) form.layout()->activate();
  for (QLayout* l : form.findChildren<QLayout*>()) l->activate();

  std::vector<std::string> found;
  std::vector<QWidget*> shown;
  for (QWidget* w : form.findChildren<QWidget*>())
    if (!w->isWindow() && w->isVisibleTo(&form) && !isDecoration(w)) shown.push_back(w);

  for (QWidget* w : shown) {
    if (exempted(w)) continue;
    if (const auto* l = qobject_cast<const QLabel*>(w)) checkLabel(l, found);
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      checkButton(b, found);
      const bool choice = qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b);
      if (choice && b->text().isEmpty() && b->icon().isNull() && !namedBeside(b, form, shown))
        found.push_back(nameOf(b) + ": shows an empty caption and no label beside it names it");
    } else if (const auto* t = qobject_cast<const QTabBar*>(w)) checkTabs(t, found);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
      checkClosedCombo(c, found);
      checkCombo(c, found);
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) checkGroupBox(g, found);

    const QWidget* parent = w->parentWidget();
    if (placesOwnChildren(parent)) continue;  // placed by Qt when the widget is laid out
    const QRect room = parent->rect().adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
    if (!scrolls(w) && !room.contains(w->geometry()))
      found.push_back(nameOf(w) + ": " + rectText(w->geometry()) + " reaches outside " + nameOf(parent) + " (" +
                      rectText(parent->rect()) + ")");
  }

  // Siblings: every pair of visible children of one parent, except those a
  // Qt widget places itself.
  for (QWidget* parent : [&] {
         std::vector<QWidget*> parents{&form};
         for (QWidget* w : shown)
           if (!placesOwnChildren(w)) parents.push_back(w);
         return parents;
       }()) {
    if (placesOwnChildren(parent)) continue;
    std::vector<QWidget*> kids;
    for (QWidget* w : shown)
      if (w->parentWidget() == parent && !isInternal(w)) kids.push_back(w);
    for (std::size_t i = 0; i < kids.size(); ++i)
      for (std::size_t j = i + 1; j < kids.size(); ++j) {
        const QRect both = kids[i]->geometry().intersected(kids[j]->geometry());
        if (both.width() <= kTolerance || both.height() <= kTolerance) continue;
        if (frames(kids[i], kids[j]) || frames(kids[j], kids[i])) continue;
        // Windows of a workspace stack and cascade over one another.
        if (qobject_cast<const QMdiSubWindow*>(kids[i]) && qobject_cast<const QMdiSubWindow*>(kids[j])) continue;
        if (exempted(kids[i]) || exempted(kids[j])) continue;
        found.push_back(nameOf(kids[i]) + " " + rectText(kids[i]->geometry()) + " overlaps " + nameOf(kids[j]) +
                        " " + rectText(kids[j]->geometry()));
      }
  }
  for (std::string& problem : found)
    if (std::find(out.begin(), out.end(), problem) == out.end()) out.push_back(std::move(problem));
}

// The tab widgets in `scope` that no other tab widget within it holds.
std::vector<QTabWidget*> outermostTabs(QWidget* scope) {
  std::vector<QTabWidget*> tabs;
  for (QTabWidget* t : scope->findChildren<QTabWidget*>()) {
    bool inner = false;
    for (QWidget* p = t->parentWidget(); p && p != scope; p = p->parentWidget())
      if (qobject_cast<QTabWidget*>(p)) inner = true;
    if (!inner) tabs.push_back(t);
  }
  return tabs;
}

// Looks at every page of every tab widget in `scope`, and at the tab widgets
// on each page in turn, then leaves each on the page it showed. The tab
// widget's own signal is held back, so that the form does not take the
// switch for the user's.
void checkEveryPage(QWidget& form, QWidget* scope, const std::function<bool(const QWidget*)>& exempted,
                    std::vector<std::string>& out) {
  // A page may itself be a tab widget.
  std::vector<QTabWidget*> within = outermostTabs(scope);
  if (auto* page = qobject_cast<QTabWidget*>(scope); page && scope != &form) within = {page};
  for (QTabWidget* tabs : within) {
    if (!tabs->isVisibleTo(&form)) continue;
    const int current = tabs->currentIndex();
    const bool blocked = tabs->blockSignals(true);
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i)) continue;
      if (i != current) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        checkAsShown(form, exempted, out);
      }
      checkEveryPage(form, tabs->widget(i), exempted, out);
    }
    tabs->setCurrentIndex(current);
    tabs->blockSignals(blocked);
    QCoreApplication::processEvents();
  }
}

}  // namespace

std::vector<std::string> LayoutProblems(QWidget& form, const std::vector<LayoutExemption>& exempt) {
  std::vector<std::string> out;
  std::set<QString> used;
  auto exempted = [&](const QWidget* w) {
    for (const LayoutExemption& e : exempt)
      if (!e.objectName.isEmpty() && e.objectName == w->objectName()) {
        used.insert(e.objectName);
        return true;
      }
    return false;
  };
  for (const LayoutExemption& e : exempt)
    if (e.reason.trimmed().isEmpty()) out.push_back("exemption of " + e.objectName.toStdString() + " gives no reason");

  // A form the test did not show is shown for the check (on the offscreen
  // platform the tests run on), so that its tabs are placed and its lists
  // open as a person would see them; it is hidden again afterwards.
  const bool wasShown = form.isVisible();
  if (!wasShown) {
    form.show();
    QCoreApplication::processEvents();
  }
  checkAsShown(form, exempted, out);
  checkEveryPage(form, &form, exempted, out);
  if (!wasShown) form.hide();

  for (const LayoutExemption& e : exempt)
    if (!used.count(e.objectName))
      out.push_back("exemption of " + e.objectName.toStdString() + " names no visible widget of the form");
  return out;
}

void ExpectSoundLayout(QWidget& form, const std::string& what, const std::vector<LayoutExemption>& exempt) {
  for (const std::string& problem : LayoutProblems(form, exempt)) ADD_FAILURE() << what << ": " << problem;
}

void ExpectSoundLayoutInBothLanguages(const std::function<QWidget&()>& open, const std::function<void()>& close,
                                      const std::string& what, const std::vector<LayoutExemption>& exempt) {
  const int before = TORVE1::LanguageIndex;
  // A form the test still has open is closed first, so that it opens anew.
  close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& [language, name] : {std::pair{1, "Swedish"}, std::pair{2, "English"}}) {
    TORVE1::LanguageIndex = language;
    // The delivered table, which the build lays out in its folder, gives the
    // form the texts a user sees (a test's own table often holds one text in
    // both columns); the test's table serves when there is none. The test's
    // program folder stays, so that the form finds its pictures there.
    const std::filesystem::path folder = Shade::ProgramFolder();
    const std::filesystem::path delivered(CORVANE_BINARY_DIR);
    bool loaded = false;
    if (std::filesystem::exists(delivered / "Language.dat")) {
      Shade::SetProgramFolder(delivered);
      loaded = Shade::LoadLanguageFile(language);
      Shade::SetProgramFolder(folder);
    }
    if (!loaded && !Shade::LoadLanguageFile(language)) {
      ADD_FAILURE() << what << " in " << name << ": the language table cannot be read: " << Shade::LastLanguageError();
      continue;
    }
    QWidget& form = open();
    form.show();
    QCoreApplication::processEvents();
    // The picture for a person to look at: "<picture>.sv.png", "<picture>.en.png".
    if (QString picture = QString::fromStdString(what); picture.endsWith(QStringLiteral(".png"))) {
      picture = picture.section(QLatin1Char('/'), -1);
      picture.insert(picture.size() - 4, language == 1 ? QStringLiteral(".sv") : QStringLiteral(".en"));
      EXPECT_TRUE(form.grab().save(QStringLiteral(CORVANE_BINARY_DIR "/") + picture)) << picture.toStdString();
    }
    ExpectSoundLayout(form, what + " in " + name, exempt);
    close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TORVE1::LanguageIndex = before;
  if (before >= 0 && before < Shade::kLanguageColumns) Shade::LoadLanguageFile(before);
}

}  // namespace corvane::test
