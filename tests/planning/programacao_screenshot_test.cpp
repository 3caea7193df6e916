// Pictures of the planning screens inside the main window and of their prints, to be looked at:
// run with ZELMORA_SCREENSHOT_PLANEJAMENTO=<folder> (under xvfb-run with QT_QPA_PLATFORM=xcb for
// the real look). Skipped otherwise.
#include "orcamento_fixture.h"

#include "planning/acoes_planejamento.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "planning/budget/forms/frm_programacao_orcamento_geral.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "planning/forms/registrar_planejamento.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/ribbon.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

using namespace planejamento;

class ScreenshotPlanejamentoTest : public OrcamentoPlanejamentoTest {
protected:
    bool withDemo() const override { return true; }
};

TEST_F(ScreenshotPlanejamentoTest, Screenshot)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_PLANEJAMENTO");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_PLANEJAMENTO not set";
    QDir().mkpath(pasta);
    zel::db::Query::execute(QStringLiteral("DELETE FROM centro_custo"));
    zel::db::Query::execute(QStringLiteral("DELETE FROM centro_custo_cat"));
    const Mes m = mesTrabalhado(QStringLiteral("Orçamento 2024"));
    orcamento(QStringLiteral("Orçamento 2025"), QStringLiteral("2025"));
    for (int mes = 2; mes <= 12; ++mes) {
        meta(m.orc, mes, 10000 + 500 * mes, 9000 + 450 * mes);
        valor(m.orc, QString::number(m.aluguel), mes, 1500);
        valor(m.orc, QString::number(m.icms), mes, 5);
    }
    Alvos::limpar();
    RegistrarApp();
    RegistrarPlanejamento();
    TPermissoes& p = *Sistema_Global().permissoes;
    p.F_Login = "adm";
    p.F_Nome = "Administrador";
    int n = 0;
    const TPermissoes::Flag* f = TPermissoes::flags(&n);
    for (int i = 0; i < n; ++i)
        p.*(f[i].field) = "S";
    Sistema_Global().getDadosEmpresaBanco();
    zel::ui::ExibirModal() = false;
    TFrm_Principal w;
    w.show();
    ASSERT_TRUE(w.FormShow());
    QScreen* tela = QGuiApplication::primaryScreen();
    w.setGeometry(tela->availableGeometry());
    auto foto = [&](const QString& nome, QWidget* janela = nullptr) {
        QEventLoop espera;
        QTimer::singleShot(800, &espera, &QEventLoop::quit);
        espera.exec();
        QPixmap px = tela->grabWindow(0);
        if (px.isNull() || QGuiApplication::platformName() == "offscreen")
            px = (janela ? janela : &w)->grab();
        return px.save(pasta + u'/' + nome, "PNG");
    };
    auto* c = dynamic_cast<TPri_Programacao*>(w.controlador(Modulo::Programacao));
    ASSERT_NE(c, nullptr);
    w.Ribbon_Menu_Principal->setCurrentIndex(3);

    w.executarAcao(QLatin1String(Acao::AC_Programacao_OrcamentoGeral));
    ASSERT_TRUE(foto(QStringLiteral("orcamento_geral.png")));
    auto* lista = qobject_cast<TFrm_Programacao_OrcamentoGeral*>(c->telaAtual());
    ASSERT_NE(lista, nullptr);
    lista->Btn_EditarClick();
    ASSERT_TRUE(foto(QStringLiteral("orcamento_geral_dialogo.png"), lista->dialogo()));
    lista->dialogo()->close();

    w.executarAcao(QLatin1String(Acao::AC_Programacao_Orcamento));
    auto* orc = qobject_cast<TFrm_Programacao_Orcamento*>(c->telaAtual());
    ASSERT_NE(orc, nullptr);
    orc->ComboBox_OrcamentoGeral->setCurrentIndex(0);
    orc->FocarNo(porChave(orc->demonstrativo(), QString::number(m.icms)));
    ASSERT_TRUE(foto(QStringLiteral("orcamento.png")));
    std::optional<zel::report::Documento> doc;
    const auto saida = TFrm_Programacao_OrcamentoBase::SaidaRelatorio();
    const auto nivel = TFrm_Programacao_OrcamentoBase::EscolherNivel();
    TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = [&](const zel::report::Documento& d, QWidget*) { doc = d; };
    TFrm_Programacao_OrcamentoBase::EscolherNivel() = [](QWidget*) { return std::optional(NivelRelatorio::Todos); };
    orc->btnImprimirClick();
    ASSERT_TRUE(doc.has_value());
    zel::report::salvaPdf(*doc, pasta + QStringLiteral("/orcamento.pdf"));

    w.executarAcao(QLatin1String(Acao::AC_Pro_DRE));
    auto* dre = qobject_cast<TFrm_Programacao_Dre*>(c->telaAtual());
    ASSERT_NE(dre, nullptr);
    dre->ComboBox_OrcamentoGeral->setCurrentIndex(0);
    dre->ComboBox_Mes->setCurrentIndex(4);
    ASSERT_TRUE(foto(QStringLiteral("dre.png")));
    doc.reset();
    dre->btnImprimirClick();
    ASSERT_TRUE(doc.has_value());
    zel::report::salvaPdf(*doc, pasta + QStringLiteral("/dre.pdf"));
    TFrm_Programacao_OrcamentoBase::SaidaRelatorio() = saida;
    TFrm_Programacao_OrcamentoBase::EscolherNivel() = nivel;
    Alvos::limpar();
}
