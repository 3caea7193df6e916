// The console acts on the note the clerk chose in the note list, and says which: the list keeps
// its selection when the console closes, the letter's screens name the note, and a correction
// letter is refused, nothing stored, for a note that is not authorised.
#include "eventos_fixture.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_carta_correcao.h"
#include "nfe_console/forms/registrar_console.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

TfrmIntegracaoNFe* consoleAberto()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmIntegracaoNFe*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// A picture of a screen when ZELMORA_SCREENSHOT_DIR names a folder (checked by eye), hidden again
// after it.
void fotografarTela(QWidget& w, const QString& nome)
{
    if (qEnvironmentVariableIsEmpty("ZELMORA_SCREENSHOT_DIR"))
        return;
    zeltest::Fotografar(w, nome);
    w.hide();
}

int cartas(int nota)
{
    return zel::db::Query::scalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_NFE_ID = :N"),
                                  {{QStringLiteral("N"), nota}})
        .toInt();
}

} // namespace

class NotaEscolhidaTest : public EventosConsoleTest {
protected:
    void SetUp() override
    {
        EventosConsoleTest::SetUp();
        abrirConsole0 = TFrm_CadastroNF_NF::AbrirConsoleNFe();
        exibirCartas0 = TFrm_CadastroNF_NF::ExibirCartas();
        exibirEdicao0 = TfrmGeracaoCartaCorrecao::ExibirEdicao();
        janela0 = TDMFiscal::JanelaStatus();
        RegistrarConsoleNFe();
    }
    void TearDown() override
    {
        if (TfrmIntegracaoNFe* f = consoleAberto())
            f->close();
        QApplication::processEvents();
        TFrm_CadastroNF_NF::AbrirConsoleNFe() = abrirConsole0;
        TFrm_CadastroNF_NF::ExibirCartas() = exibirCartas0;
        TfrmGeracaoCartaCorrecao::ExibirEdicao() = exibirEdicao0;
        TDMFiscal::JanelaStatus() = janela0;
        EventosConsoleTest::TearDown();
    }
    // "Integração NF-e" on the list's selected note: the console it opened, set to the stand-in.
    TfrmIntegracaoNFe* integrar(TFrm_CadastroNF_NF& lista)
    {
        lista.btnIntegracao->click();
        TfrmIntegracaoNFe* f = consoleAberto();
        if (f)
            configurarComponente();
        return f;
    }
    static void fechar(TfrmIntegracaoNFe* f)
    {
        f->close();
        QApplication::processEvents();
    }

    std::function<void(int, const QString&, const QString&)> abrirConsole0;
    std::function<void(QDialog&)> exibirCartas0;
    std::function<bool(TfrmManutencaoCartaCorrecao&)> exibirEdicao0;
    TDMFiscal::TJanelaStatus janela0;
};

TEST_F(NotaEscolhidaTest, TheLetterReachesTheNoteChosenAcrossClosingAndReopeningTheConsole)
{
    notaFechada();
    // An open note without items, listed above note 1 (the list goes by number, highest first).
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_CFOP, NFE_MOD, NFE_SERIE, NFE_NNF, "
         "NFE_DEMI) VALUES (2, 'A', 1, 10, 5102, '55', '1', '000000999', CURRENT_DATE)");
    TFrm_CadastroNF_NF lista;
    zel::db::DataSet* l = TFrm_CadastroNF_NF::Lista();
    for (QCheckBox* c : {lista.chkAberta, lista.chkFaturada, lista.chkSaida})
        c->setChecked(true);
    lista.Filtrar();
    ASSERT_EQ(l->valueAt(0, "NFE_ID").toInt(), 2);
    ASSERT_TRUE(l->locate("NFE_ID", 1));

    // The console opened on the chosen note, then closed: the list is still on it.
    TfrmIntegracaoNFe* console = integrar(lista);
    ASSERT_NE(console, nullptr) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(console->edtIdentificador->text(), "1");
    fechar(console);
    ASSERT_EQ(l->value("NFE_ID").toInt(), 1);

    // "Carta de Correção" of the list: the letters' screen and the letter's dialog name note 1.
    QString nomeadaNaLista, nomeadaNaCarta;
    TFrm_CadastroNF_NF::ExibirCartas() = [&](QDialog& d) {
        auto& c = static_cast<TfrmGeracaoCartaCorrecao&>(d);
        nomeadaNaLista = c.lblNota->text();
        c.btnNovo->click();
        fotografarTela(c, QStringLiteral("cartas_da_nota_%1").arg(c.lblNota->text().contains("000000999") ? 2 : 1));
    };
    int edicoes = 0;
    TfrmGeracaoCartaCorrecao::ExibirEdicao() = [&](TfrmManutencaoCartaCorrecao& d) {
        ++edicoes;
        d.FormShow();
        nomeadaNaCarta = d.lblNota->text();
        d.DsPrincipal->setValue(QStringLiteral("NCC_TEXTO"), QStringLiteral("Corrige o peso bruto para 12 kg"));
        fotografarTela(d, QStringLiteral("carta_edicao"));
        d.Salvar();
        return true;
    };
    lista.btnCartaCorrecao->click();
    EXPECT_EQ(nomeadaNaLista, zel::fiscal::IdentificacaoNota(1));
    EXPECT_EQ(nomeadaNaCarta, zel::fiscal::IdentificacaoNota(1));
    ASSERT_EQ(cartas(1), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(cartas(2), 0);

    // The console opened again sends it: the event names note 1's key; the picker names note 1.
    console = integrar(lista);
    ASSERT_NE(console, nullptr);
    QString nomeadaNoSeletor;
    TfrmIntegracaoNFe::EscolherCartaCorrecao() = [&](QWidget*, const QString& nota) {
        nomeadaNoSeletor = nota;
        TfrmPesquisarCartaCorrecao seletor(DMPesquisaFiscal().cdsCartaCorrecaoPesquisar, nullptr, nota);
        fotografarTela(seletor, QStringLiteral("carta_seletor"));
        return true;
    };
    eventoResponde(110110, 135, QStringLiteral("Evento registrado e vinculado a NF-e"), QStringLiteral("135240000002001"));
    dialogs.clear();
    console->btnCartadeCorrecao->click();
    EXPECT_TRUE(dialogs.lastText().startsWith("Carta de Correção registrada.")) << dialogs.lastText().toStdString();
    EXPECT_EQ(nomeadaNoSeletor, zel::fiscal::IdentificacaoNota(1));
    const auto enviados = eventos();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(tem(enviados[0], "<chNFe>" + chave + "</chNFe>"));
    EXPECT_EQ(scalar("SELECT NCC_STATUS FROM NOTA_FISCAL_CARTA_CORRECAO WHERE NCC_NFE_ID = 1").toString(), "E");
    fechar(console);
    EXPECT_EQ(l->value("NFE_ID").toInt(), 1);

    // A letter for the open note: refused with a message naming it, nothing stored.
    ASSERT_TRUE(l->locate("NFE_ID", 2));
    dialogs.clear();
    edicoes = 0;
    lista.btnCartaCorrecao->click();
    EXPECT_EQ(edicoes, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.lastText(), zel::fiscal::kAvisoCartaNotaNaoFechada + "\n" + zel::fiscal::IdentificacaoNota(2));
    EXPECT_EQ(cartas(2), 0);
    EXPECT_EQ(eventos().size(), 1);
}
