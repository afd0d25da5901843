#pragma once
// The fixture of both cast performance export screens' tests: the export scene written, the
// range aggregation beside it, the screen opened on 3/10 to 3/11 with its files going to out.csv
// in the test's folder, the proposed name kept, the clock on 3/10 21:00.

#include "reports/cast/ExportScene.h"

#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "support/FormTestSupport.h"

#include <memory>

template <typename TScreen>
class TExportFormTest : public TFormTest {
protected:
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
    std::unique_ptr<TScreen> Form()
    {
        auto form = std::make_unique<TScreen>(Db(), *Geppou, Modules().Settings(), TReportSinks{}, nullptr);
        form->Sinks.AskCsvPath = [this](QWidget*, const QString& proposed) {
            Proposed = proposed;
            return TempFolder() + QStringLiteral("/out.csv");
        };
        form->FromFields().Day->Setnum(10);
        form->ToFields().Day->Setnum(11);
        form->show();
        return form;
    }
    QStringList FileLines()
    {
        return ShiftJisFileText(TempFolder() + QStringLiteral("/out.csv")).split(QStringLiteral("\r\n"));
    }

    TPinnedClock Clock{PointScene::At(0, 21)};
    std::unique_ptr<TGeppouDataModule> Geppou;
    QString Proposed;
};
