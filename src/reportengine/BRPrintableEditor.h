#pragma once
// Editors of single controls: each reads and writes the few properties a simple editing
// surface needs (value, colour, font, alignment), names the control kind, and shows a small
// settings dialog. TBRLabelEditor edits text controls, TBRExprEditor expression controls.
#include "reportengine/BRPrintable.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;
class TBRCustomLabel;
class TBRExpr;

// What the settings dialogs show and change, as the fields hold it.
struct TBRControlSettings {
    QString Value;
    QString Width;
    QString Height;
    bool AutoSize = false;
    bool Stretch = false;
    bool Transparent = false;
    QString Mask;
};

class TBRPrintableEditor {
public:
    explicit TBRPrintableEditor(TBRPrintable& Control) : FControl(Control) {}
    virtual ~TBRPrintableEditor() = default;

    virtual QColor ControlColor() const { return Qt::black; }
    // None for the base editor.
    virtual const QFont* ControlFont() const { return nullptr; }
    virtual QString EditedClass() const { return QStringLiteral("TBRPrintable"); }
    virtual QString ControlValue() const { return {}; }
    virtual QString GlyphResourceName() const { return {}; }
    virtual QString ControlKindName() const { return {}; }
    virtual TAlignment ControlAlignment() const { return TAlignment::taLeftJustify; }
    virtual void ChangeAlignment(TAlignment Value) {}
    virtual void ChangeColor(const QColor& Value) = 0;
    virtual void ChangeFont(const QFont& Value) = 0;
    virtual void ChangeValue(const QString& Value) = 0;
    // Shows the settings dialog; true when OK was pressed.
    virtual bool ShowEditor(QWidget* Parent) = 0;

protected:
    TBRPrintable& FControl;
};

class TBRLabelEditor : public TBRPrintableEditor {
public:
    explicit TBRLabelEditor(TBRCustomLabel& Control);

    QColor ControlColor() const override { return FControl.Color; }
    const QFont* ControlFont() const override { return &FControl.Font; }
    QString EditedClass() const override { return QStringLiteral("TBRLabel"); }
    QString ControlValue() const override;
    QString GlyphResourceName() const override { return QStringLiteral("BRLABEL"); }
    QString ControlKindName() const override { return QStringLiteral("Text Control"); }
    TAlignment ControlAlignment() const override { return FControl.Alignment(); }
    void ChangeAlignment(TAlignment Value) override { FControl.SetAlignment(Value); }
    void ChangeColor(const QColor& Value) override { FControl.Color = Value; }
    void ChangeFont(const QFont& Value) override { FControl.Font = Value; }
    void ChangeValue(const QString& Value) override;
    bool ShowEditor(QWidget* Parent) override;

    // The control's settings as the dialog shows them (sizes in the control's units).
    virtual TBRControlSettings Settings() const;
    // Stores the settings. A width or height that is not a number changes nothing and gives
    // the message to show; an empty text when stored.
    virtual QString Apply(const TBRControlSettings& Value);

protected:
    TBRCustomLabel& Label() const;
};

class TBRExprEditor : public TBRLabelEditor {
public:
    explicit TBRExprEditor(TBRExpr& Control);

    QString EditedClass() const override { return QStringLiteral("TBRExpr"); }
    QString ControlValue() const override;
    QString GlyphResourceName() const override { return QStringLiteral("BREXPR"); }
    QString ControlKindName() const override { return QStringLiteral("Expression Control"); }
    void ChangeValue(const QString& Value) override;
    bool ShowEditor(QWidget* Parent) override;
    TBRControlSettings Settings() const override;
    QString Apply(const TBRControlSettings& Value) override;

private:
    TBRExpr& Expr() const;
};
