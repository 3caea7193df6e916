// Pictures of the financial screens inside the main window, for a look by eye: runs only when
// ZELMORA_FIN_SCREENSHOTS names a folder (for instance under xvfb-run with QT_QPA_PLATFORM=xcb).
#include "caixa2_fixture.h"

#include "financial/acoes_financeiro.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "financial/forms/frm_calendario.h"
#include "financial/forms/frm_categoria_extrato.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/ribbon.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTreeWidget>

class CapturasTest : public Financeiro2Test {};

TEST_F(CapturasTest, TelasFinanceiras)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_FIN_SCREENSHOTS");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_FIN_SCREENSHOTS not set";
    QDir().mkpath(pasta);
    const QDate hoje = QDate::currentDate();
    const QDateTime agora(hoje, QTime(10, 0));
    exec("INSERT INTO documentos (nome, cod) VALUES ('Dinheiro','DI'),('Cheque','CH'),('Pix','PX')");
    const int r1 = conta("Receita", 9002, "PED-1021");
    paga(r1, 1, "1250.00", agora);
    paga(r1, 2, "830.50", agora, "Reembolso Paga");
    const int r2 = conta("Receita", 9003, "PED-1022");
    paga(r2, 1, "415.90", agora);
    const int p1 = conta("Despesa", 9001, "NF-5531");
    paga(p1, 1, "640.00", agora);
    paga(conta("Receita", 9003, "PED-900"), 1, "3000.00", QDateTime(hoje.addDays(-20), QTime(9, 0)));
    transferencia(hoje, "300.00", 0, banco, true, false, "Depósito do caixa", 77);
    transferencia(hoje, "120.00", banco, 0, false, true, "Saque para o caixa", 78);
    const int f1 = conta("Despesa", 9001, "NF-5540");
    parcela(f1, 1, "980.00", hoje.addDays(-3));
    parcela(f1, 2, "980.00", hoje.addDays(12));
    const int f2 = conta("Receita", 9002, "PED-1030");
    parcela(f2, 1, "1500.00", hoje);
    parcela(f2, 2, "1500.00", hoje.addDays(25));
    paga(r1, 3, "2200.00", QDateTime(hoje.addDays(-1), QTime(15, 0)), "Banco Paga", banco);
    paga(f1, 3, "450.00", QDateTime(hoje, QTime(11, 0)), "Banco Paga", banco);

    TFrm_Principal w;
    w.executarModal = [](QDialog&) {};
    w.resize(1366, 768);
    w.show();
    ASSERT_TRUE(w.FormShow());
    w.Ribbon_Menu_Principal->setCurrentIndex(2);   // "Financeiro"
    auto foto = [&](const char* nome) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(pasta + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png")));
    };
    for (auto [acao, nome] : {std::pair{Acao::AC_Caixa_Caixa, "caixa"}, std::pair{Acao::AC_Caixa_Fluxo, "fluxo"},
                              std::pair{Acao::AC_Caixa_Tranferencia, "transferencia"},
                              std::pair{Acao::AC_Caixa_Faturamento, "faturamento"},
                              std::pair{Acao::AC_Caixa_Custodia, "custodia"}}) {
        w.executarAcao(acao);
        if (QWidget* f = w.Pri_Caixa->listaFrame(QLatin1String(acao)))
            if (auto* t = f->findChild<QTreeWidget*>(QStringLiteral("VTT")))
                t->expandAll();
        foto(nome);
    }
    w.executarAcao(Acao::AC_Caixa_Extrato);
    auto* e = qobject_cast<TFrm_Categoria_Extrato*>(w.Pri_Caixa->listaFrame(Acao::AC_Caixa_Extrato));
    ASSERT_NE(e, nullptr);
    e->Cmb_Conta->setCurrentIndex(e->Cmb_Conta->findData(banco));
    e->Edit_De->setText(hoje.addDays(-30).toString("dd/MM/yyyy"));
    ASSERT_TRUE(e->Filtrar());
    foto("extrato");
    zel::financeiro::GravarNotaCalendario({hoje.addDays(5), "Feriado municipal", hoje.year(), false});
    const auto antes = w.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
    w.executarAcao(Acao::AC_Caixa_Calendario);
    for (QDialog* d : w.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
        if (!antes.contains(d) && d->isVisible()) {
            auto* c = qobject_cast<Tfficalfin_man*>(d);
            ASSERT_NE(c, nullptr);
            c->me_data->setText(hoje.addDays(5).toString("dd/MM/yyyy"));
            c->DataExit();
            QApplication::processEvents();
            EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("/calendario.png")));
            delete d;
        }
}
