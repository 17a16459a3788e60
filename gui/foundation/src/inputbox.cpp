/*
 * Prompts for one line of text in a modal dialog and returns the answer, which is empty after a
 * cancel. Both public functions end in one helper that builds a new dialog, fits its widths to the
 * prompt and the length limit, stores the range limits in shared TORVE1 variables and then runs
 * it. The OK handler reads those variables and the optional check callback, and it closes the
 * dialog only when neither objects. Limits and answer are shared, so they must be set before the
 * dialog is shown and read back before another prompt starts.
 */
#include "foundation/inputbox.h"

#include "foundation/dialogs.h"
#include "foundation/helpers.h"
#include "foundation/twips.h"
#include "platform/cp1252_qt.h"
#include "platform/vbnum.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace {

// Design geometry in twips; only the width changes per call.
constexpr int kMargin = 120;
constexpr int kLabelTop = 120, kLabelHeight = 255;
constexpr int kTextTop = 420, kTextHeight = 315;
constexpr int kButtonTop = 900, kButtonWidth = 1095, kButtonHeight = 375;
// At the minimum width the pair is centred: 780 twips lie left of OK, and Cancel ends at 1980 +
// 1095 = 3075, leaving 780 of 3855. Wider forms don't move the buttons.
constexpr int kOkLeft = 780, kCancelLeft = 1980;
constexpr int kFormHeight = 1440;
constexpr int kMinFormWidth = 3855;
constexpr int kWidthAllowance = 400;

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// Measures with the form's own font, so the result only fits once the constructor has set that
// font.
int textWidthTwips(const QWidget& form, const QString& text) {
  return pixelsToTwips(QFontMetrics(form.font()).horizontalAdvance(text));
}

}  // namespace

InpBox::InpBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)),
      Text1(new QLineEdit(this)),
      Command1(new QPushButton(QStringLiteral("&OK"), this)),
      Command2(new QPushButton(QStringLiteral("&Cancel"), this)) {
  setObjectName(QStringLiteral("InpBox"));
  Label1->setObjectName(QStringLiteral("Label1"));
  Text1->setObjectName(QStringLiteral("Text1"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  setWindowTitle(QStringLiteral("Form2"));
  setModal(true);

  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(true);
  setFont(font);

  Label1->setGeometry(twipsRect(kMargin, kLabelTop, kMinFormWidth - 2 * kMargin, kLabelHeight));
  Text1->setGeometry(twipsRect(kMargin, kTextTop, kMinFormWidth - 2 * kMargin, kTextHeight));
  Command1->setGeometry(twipsRect(kOkLeft, kButtonTop, kButtonWidth, kButtonHeight));
  Command2->setGeometry(twipsRect(kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight));
  Command1->setDefault(true);
  Command1->setAutoDefault(true);
  // Without auto-default, Cancel doesn't take over the default role when it has focus, so Enter
  // still means OK.
  Command2->setAutoDefault(false);
  setFixedSize(twipsToPixels(kMinFormWidth), twipsToPixels(kFormHeight));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void InpBox::Command1_Click() {
  QString message;
  if (TORVE1::InputRangeCheck) {
    const std::string typed = TORVE1::Trim(platform::toCp1252(Text1->text()));
    if (TORVE1::IsNumericText(typed)) {
      // A number beyond the double range ("1E400") is outside every range.
      const auto read = TORVE1::SafeVal(typed);
      // The limits come in as float, so the typed number is narrowed before comparing. With a
      // minimum of 0.1f, which is about 0.1000000015, a typed 0.1 kept as double would fall just
      // below it.
      const float value = read ? static_cast<float>(*read) : std::numeric_limits<float>::infinity();
      // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
      if (!(value >= TORVE1::InputMin && value <= TORVE1::InputMax)) {
        message = QStringLiteral("Input value (Min: ") + platform::fromCp1252(vb::Str(TORVE1::InputMin)) +
                  QStringLiteral(", Max: ") + platform::fromCp1252(vb::Str(TORVE1::InputMax)) + QStringLiteral(")");
      }
    } else {
      message = QStringLiteral("Input must be a value\r");
    }
  }
  // The caller's check runs only if the range check had no complaint; the text it returns is shown
  // and keeps the dialog open.
  if (message.isEmpty() && check) message = check(Text1->text());
  if (!message.isEmpty()) {
    Dialogs::MsgBox(message, Dialogs::vbOKOnly + Dialogs::vbExclamation, QStringLiteral("MESSAGE"));
    Text1->setFocus();
    Text1->selectAll();
    return;
  }
  // The text is stored as typed: the blanks trimmed for the range check are still in it.
  TORVE1::InputResult = Text1->text();
  QDialog::accept();
}

void InpBox::Command2_Click() {
  TORVE1::InputResult.clear();
  QDialog::reject();
}

// Qt calls this for Escape, so that path also clears the answer. Command2_Click must call
// QDialog::reject by its qualified name, or the two would call each other without end.
void InpBox::reject() { Command2_Click(); }

void InpBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Text1->setFocus();
  Text1->selectAll();
}

namespace TORVE1 {

namespace {

QString showInputBox(const QString& prompt, const QString& defaultText, const QString& title, int maxLength,
                     bool rangeCheck, float min, float max, bool password, const InputCheck& check) {
  InpBox form;
  form.check = check;

  const int labelWidth = textWidthTwips(form, prompt.toUpper());
  form.Label1->setText(prompt);
  form.Label1->resize(twipsToPixels(labelWidth), form.Label1->height());

  // One letter more than the limit is measured: a maxLength of 10 gives the width of eleven M, and
  // 0 or less gives one.
  const int boxWidth = textWidthTwips(form, QString(std::max(maxLength, 0) + 1, QLatin1Char('M')));
  form.Text1->resize(twipsToPixels(boxWidth), form.Text1->height());
  // A maximum length of 0 means no limit, as for the old text box.
  if (maxLength > 0) form.Text1->setMaxLength(maxLength);
  form.Text1->setText(defaultText);
  form.Text1->selectAll();
  if (password) {
    form.Text1->setEchoMode(QLineEdit::Password);
    form.Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // '*'
  }

  // A label of 2000 and a box of 5000 twips give 5400; a box of 3000 would give 3400, which is
  // raised to 3855.
  const int formWidth = std::max(std::max(labelWidth, boxWidth) + kWidthAllowance, kMinFormWidth);
  form.setFixedSize(twipsToPixels(formWidth), form.height());

  Dialogs::SetTitle(form, title);
  InputMax = max;
  InputRangeCheck = rangeCheck;
  InputMin = min;
  // Only OK and Cancel set the answer; a dialog closed any other way answers
  // nothing rather than the previous call's text.
  InputResult.clear();

  PlaceForm(form);
  Dialogs::ShowModal(form);
  return InputResult;
}

}  // namespace

QString ShowInputBox(const QString& prompt, const QString& defaultText, const QString& title, int maxLength,
                     bool rangeCheck, float min, float max, bool password) {
  return showInputBox(prompt, defaultText, title, maxLength, rangeCheck, min, max, password, {});
}

QString ShowCheckedInputBox(const QString& prompt, const QString& defaultText, const QString& title, int maxLength,
                            const InputCheck& check) {
  // The range check is off, so the two zero limits are never compared.
  return showInputBox(prompt, defaultText, title, maxLength, false, 0, 0, false, check);
}

}  // namespace TORVE1
