// A sale's three slips at the bank, through the screens: registered by a remittance, the first
// paid by a return, the note cancelled in the console (the paid slip named for its refund, the two
// others as still registered, with the write-off to send), the write-off sent by the next
// remittance, and the second paid all the same before the bank wrote it off: the return names the
// title, the note, the amount and the refund, and books nothing.
#include "eventos_fixture.h"

#include "../bank_slips/cnab_fixture_bradesco.h"

#include "bank_slips/boletos_receber.h"
#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/remessa_bancaria.h"
#include "bank_slips/retorno_bancario.h"
#include "fiscal/exclusao_nf.h"
#include "platform/text/texto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kConta = 71;
constexpr int kReceita = 80;
const int kParcelas[] = {801, 802, 803};

class CancelamentoBoletosTest : public EventosConsoleTest {
protected:
    void SetUp() override
    {
        EventosConsoleTest::SetUp();
        QDir().mkpath(dir->file("remessas"));
        exec("INSERT INTO banco (id, banco, numero, nome, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME) "
             "VALUES (90, 'Bradesco', '237', 'Bradesco', '237', '2', 'Banco Bradesco')");
        exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, CTC_EMITE_BOLETO, "
             "CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_NUMERO_REMESSA_ATUAL, CTC_LAYOUT_REMESSA, CTC_CAMINHO_REMESSA, "
             "CTC_ESPECIE_DOCUMENTO, CTC_ACEITE, CTC_NOSSO_NUMERO_ATUAL) VALUES (:id, 1, 90, 'Bradesco Cobrança', '1234', '5', "
             "'0012345', '6', 'S', '09', '4567890', 41, '0', :pasta, 'DM', 0, 600)",
             {{"id", kConta}, {"pasta", dir->file("remessas") + QLatin1Char('/')}});
        // The note's sale in three instalments by slip, each with its slip's code.
        exec("INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo, tipo_planocontas, "
             "CPR_NFE_ID) VALUES (:id, 10, 'Venda NF 123', '2025-03-01', '000000123', 'receita', 'venda', 1)",
             {{"id", kReceita}});
        const double valores[] = {233.33, 233.33, 233.34};
        for (int i = 0; i < 3; ++i)
            exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, status, "
                 "crp_boleto, crp_id_conta, crp_codigo_nosso_numero) VALUES (:id, :r, :n, :v, :valor, 'Aberta', 'S', :c, :cod)",
                 {{"id", kParcelas[i]}, {"r", kReceita}, {"n", i + 1}, {"v", QDate(2025, 4 + i, 10)}, {"valor", valores[i]},
                  {"c", kConta}, {"cod", 601 + i}});
        // what the program's registration installs
        passo0 = zel::fiscal::PassoBoletoNoBanco();
        vorq::InstalarPassoBaixaBoletos();
    }
    void TearDown() override
    {
        zel::fiscal::PassoBoletoNoBanco() = passo0;
        EventosConsoleTest::TearDown();
    }

    static QString nosso(int parcela)
    {
        return scalar("SELECT crp_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id", {{"id", parcela}}).toString();
    }
    static QString cliente() { return scalar("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = 10").toString(); }
    static QString situacao(int parcela)
    {
        return scalar("SELECT CONCAT(status, ':', COALESCE(total_pago, '-')) FROM contas_pagar_receber_parcelas WHERE id = :id",
                      {{"id", parcela}})
            .toString();
    }

    // The "Remessa" screen on the account: the titles it offers with their instruction; Marcar
    // ticks the rows given and "Gerar" writes the file, whose details' nosso números and
    // movement codes are answered.
    QStringList remessa(const QList<int>& marcar = {}, QStringList* arquivo = nullptr)
    {
        TfrmCadastrarRemessa f(vorq::ComponenteBoleto());
        f.FormShow();
        EXPECT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
        f.btnFiltrarClick();
        const zel::db::DataSet& l = *f.Remessa().ContasReceber;
        QStringList oferecidos;
        for (int i = 0; i < l.recordCount(); ++i)
            oferecidos << l.valueAt(i, "id").toString() + QLatin1Char(':') + l.valueAt(i, "instrucao").toString();
        if (marcar.isEmpty())
            return oferecidos;
        for (int linha : marcar)
            f.grdTituloCellClick(linha);
        f.btnGerarClick();
        QFile a(f.Remessa().ArquivoGerado());
        EXPECT_TRUE(a.open(QIODevice::ReadOnly)) << dialogs.texts().join(" | ").toStdString();
        for (const QByteArray& linha : a.readAll().split('\n'))
            if (linha.startsWith('1') && arquivo)
                *arquivo << QString::fromLatin1(linha.mid(70, 11) + ':' + linha.mid(108, 2));
        return oferecidos;
    }

    // A Bradesco return paying the instalment on 09/04/2025, read and settled through the
    // "Retorno" screen; the messages of "Carregar" and "Baixar".
    QStringList retorno(int parcela, double valor)
    {
        teste_cnab::TituloRetornoBradesco t;
        t.nossoNumero = QStringLiteral("%1").arg(
            scalar("SELECT crp_codigo_nosso_numero FROM contas_pagar_receber_parcelas WHERE id = :id", {{"id", parcela}}).toInt(), 11,
            10, QLatin1Char('0'));
        t.valorPago = t.valorTitulo = valor;
        t.dataOcorrencia = QDate(2025, 4, 9);
        t.vencimento = QDate(2025, 4, 10);
        const QString arquivo = dir->file(QStringLiteral("CB%1.RET").arg(parcela));
        gravar(arquivo, teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco(), {t}, QDate(2025, 4, 11), parcela));
        TfrmCadastrarRetorno f(vorq::ComponenteBoleto());
        f.FormShow();
        EXPECT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
        f.edtArquivo->setText(arquivo);
        dialogs.clear();
        f.btnCarregarClick();
        f.btnBaixarClick();
        return dialogs.texts();
    }

    std::function<QString(int)> passo0;
};

} // namespace

TEST_F(CancelamentoBoletosTest, BoletosNoBancoDaNotaCanceladaNomeadosBaixadosEPagamentoDevolvido)
{
    // The three slips registered at the bank.
    QStringList registrados;
    EXPECT_EQ(remessa({0, 1, 2}, &registrados), (QStringList{"801:Registrar", "802:Registrar", "803:Registrar"}));
    ASSERT_EQ(registrados.size(), 3) << dialogs.texts().join(" | ").toStdString();
    for (const QString& r : registrados)
        EXPECT_TRUE(r.endsWith(QStringLiteral(":01"))) << r.toStdString();

    // The first paid before the cancellation.
    const QStringList antes = retorno(801, 233.33);
    ASSERT_EQ(antes.size(), 2);
    EXPECT_TRUE(antes[0].startsWith(QStringLiteral("Boletos importados com sucesso!\nParcelas a baixar: 1."))) << antes[0].toStdString();
    EXPECT_TRUE(antes[1].startsWith(QStringLiteral("Parcelas pagas com sucesso!\nParcelas baixadas: 1."))) << antes[1].toStdString();
    EXPECT_EQ(situacao(801), QStringLiteral("Banco Paga:233.33"));

    // The cancellation names the paid one for its refund and the two still at the bank with the
    // write-off to send.
    notaFechada();
    eventoResponde(110111, 135, kRegistrado, QStringLiteral("135240000001000"));
    respostas = {QStringLiteral("Venda desfeita pelo cliente")};
    dialogs.clear();
    form->btnCancelarChave->click();
    EXPECT_EQ(status(), "C");
    const QString passo = QStringLiteral("envie o pedido de baixa na próxima remessa da conta Bradesco Cobrança (Financeiro, "
                                         "Remessa, \"Novo\": o boleto aparece com a instrução \"Baixar\")");
    const QString aviso =
        QStringLiteral("A Nota Fiscal nº 000000123 foi cancelada. As parcelas abaixo já estavam pagas e continuam com o pagamento "
                       "registrado: 000000123 / 1 (R$ 233,33).\rFaça o estorno ou a devolução ao cliente, se for o caso.\rBoletos "
                       "desta nota ainda registrados no banco (enviados em remessa e não baixados lá); o banco ainda os cobra do "
                       "cliente, e o que ele pagar por eles deverá ser devolvido:\r- boleto %1 da parcela 000000123 / 2, R$ 233,33, "
                       "vencimento 10/05/2025, enviado na remessa 42: %3.\r- boleto %2 da parcela 000000123 / 3, R$ 233,34, "
                       "vencimento 10/06/2025, enviado na remessa 42: %3.")
            .arg(nosso(802), nosso(803), passo);
    ASSERT_TRUE(dialogs.texts().contains(aviso)) << dialogs.texts().join("\n|\n").toStdString();
    EXPECT_EQ(situacao(802), QStringLiteral("Cancelado NF:-"));
    EXPECT_EQ(situacao(803), QStringLiteral("Cancelado NF:-"));

    // The next remittance offers the two for the write-off, and writes it.
    QStringList baixas;
    EXPECT_EQ(remessa({0, 1}, &baixas), (QStringList{"802:Baixar", "803:Baixar"}));
    EXPECT_EQ(baixas, (QStringList{registrados[1].left(11) + QStringLiteral(":02"), registrados[2].left(11) + QStringLiteral(":02")}));
    EXPECT_TRUE(remessa().isEmpty());

    // The customer paid the second all the same: the refund is named, nothing is booked.
    const QStringList depois = retorno(802, 233.33);
    ASSERT_EQ(depois.size(), 2) << depois.join("\n|\n").toStdString();
    const QString devolucao = QStringLiteral("\nPagamentos de parcelas de notas canceladas, a devolver aos clientes: 1.\nTítulos do "
                                             "arquivo não baixados: 1 (lista \"Títulos não baixados\"):\n- Nosso número %1 (%2, "
                                             "Venda NF 123, parcela 2, R$ 233,33): pago em 09/04/2025 (R$ 233,33), mas a Nota Fiscal "
                                             "nº 000000123 foi cancelada: a parcela não é baixada, e o valor de R$ 233,33 deve ser "
                                             "devolvido ao cliente %2")
                                  .arg(nosso(802), cliente().trimmed());
    EXPECT_EQ(depois[0], QStringLiteral("Nenhuma parcela deste arquivo será baixada.") + devolucao);
    EXPECT_TRUE(depois[1].startsWith(QStringLiteral("Nenhuma parcela foi baixada: o arquivo não traz pagamento de boleto em aberto. "
                                                    "Títulos ignorados: 1.\nTítulos do arquivo não baixados: 1")))
        << depois[1].toStdString();
    EXPECT_TRUE(depois[1].contains(QStringLiteral("a parcela não é baixada, e o valor de R$ 233,33 deve ser devolvido ao cliente")))
        << depois[1].toStdString();
    EXPECT_EQ(situacao(801), QStringLiteral("Banco Paga:233.33"));
    EXPECT_EQ(situacao(802), QStringLiteral("Cancelado NF:-"));
    EXPECT_EQ(situacao(803), QStringLiteral("Cancelado NF:-"));
}
