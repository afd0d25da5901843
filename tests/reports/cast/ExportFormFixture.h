#pragma once
// The fixture of both cast performance export screens' tests: the export scene written, the
// range aggregation beside it, the screen (the definition Definition makes, run by TReportForm) opened on
// 3/10 to 3/11 with its files going to out.csv in the test's folder, the proposed name kept, the
// clock on 3/10 21:00.

#include "reports/cast/ExportScene.h"

#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "reports/ReportForm.h"
#include "support/FormTestSupport.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <memory>

class TExportFormTest : public TFormTest {
protected:
    using TDefinition = TReportDefinition (*)(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings);
    explicit TExportFormTest(TDefinition definition) : Definition(definition) {}

    void SetUp() override
    {
        TFormTest::SetUp();
        SetPassword(3, QString());
        ExportScene::WriteExportScene(Db());
        Geppou = std::make_unique<TGeppouDataModule>(Db(), Modules().Settings(), Modules().RoomPresets(),
                                                     Modules().Charges(), Modules().Stock());
    }
    void TearDown() override
    {
        Geppou.reset();
        TFormTest::TearDown();
    }
    std::unique_ptr<TReportForm> Form()
    {
        TReportSinks sinks;
        sinks.AskCsvPath = [this](QWidget*, const QString& proposed) {
            Proposed = proposed;
            return TempFolder() + QStringLiteral("/out.csv");
        };
        auto form = std::make_unique<TReportForm>(Definition(Db(), *Geppou, Modules().Settings()), std::move(sinks));
        form->FromFields().Day->Setnum(10);
        form->ToFields().Day->Setnum(11);
        form->show();
        return form;
    }
    // An option box of the screen by its name.
    static QCheckBox* Box(const std::unique_ptr<TReportForm>& form, const char* name)
    {
        return Child<QCheckBox>(form.get(), QString::fromLatin1(name));
    }
    QStringList FileLines() { return FileText().split(QStringLiteral("\r\n")); }
    QString FileText() { return ShiftJisFileText(TempFolder() + QStringLiteral("/out.csv")); }

    TDefinition Definition;
    TPinnedClock Clock{PointScene::At(0, 21)};
    std::unique_ptr<TGeppouDataModule> Geppou;
    QString Proposed;
};
