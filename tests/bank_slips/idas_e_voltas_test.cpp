// Round trips to the server per title on the roads a clerk walks in the bank-slip screens,
// counted through the screens' own code with the shared counter. The goal is at most four a title;
// the remittance makes its statements for the whole list (items, marks, codes, nosso números in
// sets), so a title more costs less than one.
#include "telas_fixture.h"

#include "bank_slips/boletos_receber.h"
#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/remessa_bancaria.h"
#include "support/idas_e_voltas.h"

#include <cstdio>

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
