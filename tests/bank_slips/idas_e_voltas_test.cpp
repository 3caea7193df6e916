// Round trips to the server per title on the roads a clerk walks in the bank-slip screens,
// counted through the screens' own code with the shared counter. The goal is at most four a title;
// the remittance makes its statements for the whole list (items, marks, codes, nosso números in
// sets), and the return reads and settles its titles a few hundred to a statement, so a title more
// costs less than one.
#include "telas_fixture.h"

#include "cnab_fixture_bradesco.h"

#include "bank_slips/boletos_receber.h"
#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/remessa_bancaria.h"
#include "bank_slips/retorno_bancario.h"
#include "support/idas_e_voltas.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <map>

class IdasEVoltasBoletosTest : public BoletoTelasTest {};

TEST_F(IdasEVoltasBoletosTest, RemessaPelaTelaCustaNoMaximoQuatroPorTitulo)
{
    struct Caminho {
        const char* nome;
        const char* layout;      // CTC_LAYOUT_REMESSA
        bool nossoNumeroGuardado; // the slips were printed before (their nosso número stored)
        double maximo;            // round trips for each title more
    };
    const Caminho caminhos[] = {
        {"Remessa, boletos já impressos", "0", true, 1},
        {"Remessa, nosso número ainda não formatado", "0", false, 1},
    };
    int proxima = 1;
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        exec(QStringLiteral("UPDATE conta SET CTC_LAYOUT_REMESSA = :l, ctc_mora_juros = 0.0333, ctc_multa = 2 "
                            "WHERE id = :id"),
             {{QStringLiteral("l"), QString::fromLatin1(c.layout)}, {QStringLiteral("id"), kConta}});
        const double porTitulo = zeltest::idasEVoltasPorItemAMais([&](int titulos) {
            QStringList novas;
            for (int i = 0; i < titulos; ++i, ++proxima)
                novas << QString::number(
                    parcela(proxima, QDate(2026, 2, 2), QDate(2026, 3, 10).addDays(i), 100 + proxima * 1.37, 500 + proxima));
            if (c.nossoNumeroGuardado) {
                vorq::TBoletosReceber impressao(vorq::ComponenteBoleto(), zel::db::Connection::shared());
                impressao.GerarBoletos(novas, kConta, 0, vorq::tbAtualizarNossoNumero);
            }
            TfrmCadastrarRemessa dlg(vorq::ComponenteBoleto());
            dlg.FormShow();
            EXPECT_TRUE(boleto_telas::EscolherConta(dlg.cbConta, kConta));
            dlg.btnFiltrarClick();
            EXPECT_EQ(dlg.Remessa().ContasReceber->recordCount(), titulos);
            for (int i = 0; i < titulos; ++i)
                dlg.grdTituloCellClick(i);
            const int idas = zeltest::idasEVoltasDe(zel::db::Connection::shared(), [&] { dlg.btnGerarClick(); });
            EXPECT_FALSE(dlg.Remessa().ArquivoGerado().isEmpty()) << dialogs.lastText().toStdString();
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas_pagar_receber_parcelas "
                                            "WHERE crp_numero_remessa IS NULL"))
                          .toInt(),
                      0);
            return idas;
        });
        EXPECT_LE(porTitulo, c.maximo);
        std::printf("%s: %.2f idas e voltas por título a mais\n", c.nome, porTitulo);
    }
}

// A return of paid titles through the return screen's buttons: "Carregar" lists them, "Baixar"
// settles them in one unit. Neither costs a round trip more for a title more while its titles fit
// in one statement (five hundred to settle, a thousand to read).
TEST_F(IdasEVoltasBoletosTest, RetornoPelaTelaCustaMenosDeUmaPorTitulo)
{
    exec(QStringLiteral("UPDATE conta SET ctc_mora_juros = 0.0333, ctc_multa = 2 WHERE id = :id"),
         {{QStringLiteral("id"), kConta}});
    int proxima = 1;
    std::map<int, int> carregar;   // by the file's titles
    const double baixar = zeltest::idasEVoltasPorItemAMais([&](int titulos) {
        std::vector<teste_cnab::TituloRetornoBradesco> pagos;
        for (int i = 0; i < titulos; ++i, ++proxima) {
            const double valor = 100 + proxima * 1.37;
            parcela(proxima, QDate(2025, 3, 1), QDate(2025, 4, 10), valor, 1000 + proxima);
            teste_cnab::TituloRetornoBradesco t;
            t.nossoNumero = QString::number(1000 + proxima).rightJustified(11, QLatin1Char('0'));
            t.valorPago = t.valorTitulo = valor;
            t.dataOcorrencia = QDate(2025, 4, 9);
            t.vencimento = QDate(2025, 4, 10);
            pagos.push_back(t);
        }
        dir->write(QStringLiteral("CB110401.RET"),
                   teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco(), pagos, QDate(2025, 4, 11), proxima));
        TfrmCadastrarRetorno f(vorq::ComponenteBoleto());
        f.FormShow();
        EXPECT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
        f.edtArquivo->setText(dir->file(QStringLiteral("CB110401.RET")));
        zel::db::Connection& c = zel::db::Connection::shared();
        carregar[titulos] = zeltest::idasEVoltasDe(c, [&] { f.btnCarregar->click(); });
        EXPECT_EQ(f.Retorno().ContasReceber->recordCount(), titulos) << dialogs.lastText().toStdString();
        const int idas = zeltest::idasEVoltasDe(c, [&] { f.btnBaixar->click(); });
        EXPECT_EQ(f.Retorno().Baixadas(), titulos) << dialogs.lastText().toStdString();
        return idas;
    });
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status = 'Aberta'")).toInt(), 0);
    const double lerPorTitulo = (carregar[30] - carregar[10]) / 20.0;
    EXPECT_EQ(lerPorTitulo, 0);
    EXPECT_EQ(baixar, 0);
    std::printf("Retorno: Carregar %d idas e voltas (30 títulos), %.2f por título a mais; Baixar %.2f por título a mais\n",
                carregar[30], lerPorTitulo, baixar);
}
