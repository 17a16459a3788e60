/*
 * Builds the number boxes of the threshold forms, converts kilolux to W/m2 and checks what was
 * typed. The validator limits typing only to digits and length, so the forms call Problems before
 * they store a value, and an empty message means the value is accepted.
 */
#include "thresholdboxes.h"

#include "foundation/helpers.h"
#include "foundation/language.h"
#include "foundation/settings.h"
#include "platform/vbnum.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace ThresholdBoxes {

namespace {

QLineEdit* makeBox(QDialog& form, const char* name, int digits) {
  auto* box = new QLineEdit(&form);
  box->setObjectName(QString::fromLatin1(name));
  box->setMaxLength(digits);
  // The pattern also matches empty text, so the box can be cleared. Numbers above 150 can be
  // typed; Problems turns them down.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), box));
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0")) * (digits + 3));
  return box;
}

// Text that gives no number counts as 0, and the result is held within plus or minus 1e9.
double valueOf(const QString& text) {
  return std::clamp(TORVE1::SafeVal(TORVE1::Trim(text.toStdString())).value_or(0.0), -1e9, 1e9);
}

}  // namespace

QLineEdit* makeKiloluxBox(QDialog& form, const char* name) { return makeBox(form, name, 4); }

QLineEdit* makeWattBox(QDialog& form, const char* name) {
  // Five digits are enough for the largest typed value: 9999 kilolux gives 99990.
  QLineEdit* box = makeBox(form, name, 5);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  box->setPalette(palette);
  return box;
}

QHBoxLayout* withUnit(QLineEdit* box, QLabel* unit) {
  auto* row = new QHBoxLayout;
  row->addWidget(box);
  row->addWidget(unit);
  row->addStretch();
  return row;
}

bool DigitsOnly(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString WattText(const QString& kiloluxText) { return QString::number(vb::CInt(valueOf(kiloluxText) * 10)); }

QString Problems(const QString& kiloluxText, int lowestKilolux) {
  QString message;
  // Empty text also counts as 0, so the digit test comes first and the lower limit is tried only
  // on real digits. Both limits are themselves allowed: 150 passes and 151 does not.
  if (!DigitsOnly(kiloluxText)) message += TORVE1::GetText(TORVE1::LanguageIndex, 437) + QLatin1Char('\r');
  else if (valueOf(kiloluxText) < lowestKilolux)
    message += Shade::LookupText(424, "The value must not be less than") + QStringLiteral("  ") +
               QString::number(lowestKilolux) + QLatin1Char('\r');
  if (valueOf(kiloluxText) > kMaximumKilolux)
    message += TORVE1::GetText(TORVE1::LanguageIndex, 438) + QStringLiteral("  ") + QString::number(kMaximumKilolux);
  return message;
}

}  // namespace ThresholdBoxes
