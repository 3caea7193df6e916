// Cancelling a sent NF-e of the older model: the checks in their order, the justification of 15
// characters or more, the 24-hour window, and the event sent to the local tax-authority stand-in;
// only a registered event cancels the note, its instalments and its stock.
#include "nf20_envio_fixture.h"

#include "notes_legacy/forms/frm_nf_cancelar.h"
#include "notes_legacy/forms/frm_nf_erro.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A valid access key of the test company (SP, model 55, series 1, number 123).
QString chaveTeste()
{
    // The literal has 44 digits and only the first 43 are kept. The last position is the check
    // digit, worked out below, so the key stays valid if the other digits are edited.
    const QString base = QStringLiteral("35241211222333000181550010000001231876543210").left(43);
    int soma = 0, peso = 2;
    // Modulo 11 from the right: the weights run 2 to 9 and start again at 2. For this key the sum
    // is 561, which 11 divides exactly.
    for (int i = base.size() - 1; i >= 0; --i) {
        soma += base.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, two digits, so both become 0. Here 561 leaves 0 and
    // the key ends in 0.
    const int resto = soma % 11;
    return base + QString::number(resto < 2 ? 0 : 11 - resto);
}

// 27 characters with single blanks, so it passes the minimum and can be looked for word for word
// in the event's xJust.
const QString kMotivo = QStringLiteral("Nota emitida em duplicidade");

} // namespace

// Adds to the sending fixture a fixed clock, a valid key and a note with the item, title and
// instalment that a cancellation touches. The tests arrange a note with notaEnviada, load it, and
// call CancelaNF with a callback from responde in place of the dialog.
class NF20CancelamentoTest : public NF20EnvioTest {
protected:
    void SetUp() override
    {
        NF20EnvioTest::SetUp();
        // Kept with its punctuation on purpose: the event must carry the bare 14 digits, the same
        // ones that are inside the access key.
        Sistema_Global().PDadosEmpresa->cnpj = "11.222.333/0001-81";
        // The 24-hour window is measured against this fixed time, 20:00 on 10 June 2025, so the
        // results do not depend on the machine's clock.
        envio->Agora = [] { return agora; };
        chave = chaveTeste();
    }
    // A sent exit note with one item posted out of stock and one open instalment in a title,
    // authorised at `autorizacao` (none kept: a note sent before the time was stored).
    int notaEnviada(const QString& status = "1", const QString& modelo = "55",
                    const QDateTime& autorizacao = QDateTime(hoje, QTime(9, 0)))
    {
        // The day of issue follows the authorisation, or is today when there is none. A note
        // without a stored time is then counted from 00:00 today, 20 hours before the test's clock
        // and still in the window.
        const int id = notaEnvio(operacao(), "1", status, modelo, autorizacao.isValid() ? autorizacao.date() : hoje);
        prod = produto();
        // Two units at 12 make the 24 of the instalment below. The stock assertions expect these
        // same figures back.
        item(id, prod, 12, 2);
        // An invalid time is written as NULL, which is how a note sent before the time was stored
        // looks.
        exec("UPDATE nf_movimentacao SET chave = :c, protocologo_envio = '135250000000111', data_autorizacao = :a "
             "WHERE id = :id",
             {{"c", chave}, {"id", id}, {"a", autorizacao.isValid() ? QVariant(autorizacao) : QVariant()}});
        exec("INSERT INTO contas_pagar_receber (tipo, numero) VALUES ('Receita', '123')");
        titulo = scalar("SELECT MAX(id) FROM contas_pagar_receber").toInt();
        exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, valor, status) "
             "VALUES (:t, 1, 24, 'Aberta')",
             {{"t", titulo}});
        // This link is how the instalments belong to the note; their cancellation is checked
        // through the same title.
        exec("UPDATE nf_movimentacao SET id_contas_pagar_receber = :t WHERE id = :id", {{"t", titulo}, {"id", id}});
        return id;
    }
    QString status(int id) const { return scalar("SELECT status FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toString(); }
    // Stands in for the justification dialog and counts its calls, so a test can tell a refusal
    // made before the question from one made after it. The answer is captured by value because the
    // callback outlives this call.
    std::function<FCancelamento()> responde(bool confirma, const QString& motivo = kMotivo)
    {
        return [this, confirma, motivo] {
            ++perguntas;
            return FCancelamento{confirma, motivo};
        };
    }

    static inline const QDate hoje = QDate(2025, 6, 10);
    // Built from hoje, so it has to stay declared after it.
    static inline const QDateTime agora = QDateTime(hoje, QTime(20, 0));
    QString chave;
    int prod = 0;
    int titulo = 0;
    int perguntas = 0;
};

TEST(NF20Cancelamento, JustificativaDe15CaracteresOuMais)
{
    const struct {
        const char* texto;
        bool aceita;
    } casos[] = {
        {"", false},
        {"12345678901234", false},
        {"123456789012345", true},
        // Counted as the event's XML carries it: blanks at the ends and in runs, and characters
        // outside the page, are not written.
        {"  espacos      ", false},
        {"Nota  emitida   e    ", false},    // "Nota emitida e": 14
        {"Nota  emitida   em    ", true},    // "Nota emitida em": 15
        {"Erro \u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC", false},
        {"Nota emitida em duplicidade", true},
    };
    // Decoded as UTF-8 so that each euro sign arrives as one character. That text is longer than
    // 15 as typed but only "Erro" counts; likewise "espacos" with its blanks is 15 typed and 7
    // counted.
    for (const auto& c : casos)
        EXPECT_EQ(nf20::JustificativaValida(QString::fromUtf8(c.texto)), c.aceita) << c.texto;
}

TEST(NF20Cancelamento, PrazoEhDe24HorasDesdeAAutorizacao)
{
    const QDateTime autorizacao(QDate(2025, 6, 9), QTime(9, 0));
    const struct {
        QDateTime agora;
        bool dentro;
    } casos[] = {
        {QDateTime(QDate(2025, 6, 9), QTime(9, 0)), true},
        {QDateTime(QDate(2025, 6, 10), QTime(8, 59, 59)), true},
        {QDateTime(QDate(2025, 6, 10), QTime(9, 0)), true},
        {QDateTime(QDate(2025, 6, 10), QTime(9, 0, 1)), false},
        {QDateTime(QDate(2025, 6, 10), QTime(20, 0)), false}, // authorised yesterday morning, tonight
        {QDateTime(QDate(2025, 6, 11), QTime(8, 0)), false},
        {QDateTime(QDate(2025, 6, 8), QTime(23, 0)), true},
    };
    // The limit itself is inside: 24 hours to the second passes and one second more fails. A clock
    // earlier than the authorisation also counts as inside.
    for (const auto& c : casos)
        EXPECT_EQ(nf20::DentroDoPrazoCancelamento(autorizacao, c.agora), c.dentro) << c.agora.toString().toStdString();
    // Without an authorisation time the answer is no, so the start of the day of issue has to be
    // supplied by the caller for older notes.
    EXPECT_FALSE(nf20::DentroDoPrazoCancelamento(QDateTime(), autorizacao));
}

// Each refusal stops with its message before anything is sent or written.
TEST_F(NF20CancelamentoTest, RecusasNaOrdem)
{
    // Both fall on the day before but on either side of the limit: at 20:00 today they are 35 and
    // 23 hours old. A comparison of dates alone could not tell them apart.
    const QDateTime ontemManha(hoje.addDays(-1), QTime(9, 0)), ontemNoite(hoje.addDays(-1), QTime(21, 0));
    const struct {
        const char* status;
        const char* modelo;
        QDateTime autorizacao;
        bool confirma;
        const char* mensagem;
        int perguntas;
    } casos[] = {
        {"0", "55", QDateTime(hoje, QTime(9, 0)), true, "Você deve cancelar somentes NF-e enviadas!", 0},
        {"2", "1", QDateTime(hoje, QTime(9, 0)), true, "Você deve cancelar somentes NF-e enviadas!", 0},
        {"3", "55", QDateTime(hoje, QTime(9, 0)), true, "Você deve cancelar somentes NF-e enviadas!", 0},
        {"1", "1", QDateTime(hoje, QTime(9, 0)), true, "Você deve cancelar somentes NF-e!", 0},
        // authorised yesterday morning: past the 24 hours tonight, though yesterday is the day before
        {"1", "55", ontemManha, true, "Prazo limite de cancelamento é de 24 horas!", 0},
        {"1", "55", QDateTime(hoje.addDays(-2), QTime(21, 0)), true, "Prazo limite de cancelamento é de 24 horas!", 0},
        // a note sent before the time was kept counts from the start of its day of issue
        {"1", "55", QDateTime(), false, "Cancelamento da NF-e não foi realizado!", 1},
        {"1", "55", ontemNoite, false, "Cancelamento da NF-e não foi realizado!", 1},
    };
    // The rows refused by a check answer yes, so a check that let one through would go on to the
    // question and be noticed. The row with status 2 and model 1 breaks two rules and shows that
    // the status is checked first.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // The fixture is shared by all the rows, so messages and count start afresh for each;
        // every row also stores a note of its own.
        dialogs.clear();
        perguntas = 0;
        const int id = notaEnviada(c.status, c.modelo, c.autorizacao);
        envio->CarregaNota(id);
        envio->CancelaNF(responde(c.confirma));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(perguntas, c.perguntas);
        EXPECT_EQ(status(id), c.status);
    }
    // Checked once after the loop, so it covers every row.
    EXPECT_TRUE(sefaz->stub->recebidos().isEmpty());
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(NF20CancelamentoTest, EventoRegistradoCancelaNotaParcelasEEstoque)
{
    // 22 and a half hours before the test's clock: the day has changed but the window is still
    // open.
    const int id = notaEnviada("1", "55", QDateTime(hoje.addDays(-1), QTime(21, 30)));
    // A second instalment already paid keeps its payment; the user is told to refund it.
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, valor, status) "
         "VALUES (:t, 2, 24, 'Paga')",
         {{"t", titulo}});
    sefaz->eventoResponde(chave, 135, "Evento registrado e vinculado a NF-e", "135250000000999");
    envio->CarregaNota(id);
    envio->CancelaNF(responde(true));
    ASSERT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();

    const auto recebidos = sefaz->stub->recebidos("RecepcaoEvento");
    // Stops the test here if the count is wrong, since the first request is read by index below.
    ASSERT_EQ(recebidos.size(), 1);
    const QByteArray dados = recebidos[0].dados;
    EXPECT_TRUE(recebidos[0].problemas.isEmpty()) << recebidos[0].problemas.join('\n').toStdString();
    EXPECT_EQ(recebidos[0].assinaturasValidas, 1);
    // The event quotes the protocol of the authorisation, ending in 111. The one ending in 999
    // comes back in the answer and is stored as the cancellation's.
    for (const QString& trecho : QStringList{"<tpEvento>110111</tpEvento>", "<chNFe>" + chave + "</chNFe>",
                                  QString("<CNPJ>11222333000181</CNPJ>"), QString("<nProt>135250000000111</nProt>"),
                                  "<xJust>" + kMotivo + "</xJust>"})
        EXPECT_TRUE(dados.contains(trecho.toUtf8())) << trecho.toStdString();

    EXPECT_EQ(status(id), "3");
    EXPECT_EQ(scalar("SELECT protocologo_cancelamento FROM nf_movimentacao WHERE id = :id", {{"id", id}}).toString(),
              "135250000000999");
    // The open data set must show the new status too, not only the table.
    EXPECT_EQ(dm().CDS_Movimentacao_MP->value("status").toString(), "3");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(status ORDER BY numero SEPARATOR '/') FROM contas_pagar_receber_parcelas "
                     "WHERE id_contas_pagar_receber = :t",
                     {{"t", titulo}}).toString(),
              "Cancelado NF/Paga");
    // The exit comes back into stock at its unit price.
    auto m = zel::db::AbrirConsulta("SELECT entrada_fisico, saida_fisico, entrada_uni_financeiro, id_tipo, id_nf FROM "
                                    "estoque_movimento WHERE id_produto = :p",
                                    {{"p", prod}});
    // A single movement for the product: the cancellation posts an entry of the same quantity
    // instead of an exit.
    ASSERT_EQ(m->recordCount(), 1);
    EXPECT_DOUBLE_EQ(m->value("entrada_fisico").toDouble(), 2);
    EXPECT_DOUBLE_EQ(m->value("saida_fisico").toDouble(), 0);
    EXPECT_DOUBLE_EQ(m->value("entrada_uni_financeiro").toDouble(), 12);
    EXPECT_EQ(m->value("id_tipo").toInt(), 1);
    EXPECT_EQ(m->value("id_nf").toInt(), id);
    EXPECT_EQ(dialogs.lastText(), "135 - Evento registrado e vinculado a NF-e\r\rAs parcelas abaixo já estavam pagas e "
                                  "continuam com o pagamento registrado: 2.\rFaça o estorno ou a devolução ao "
                                  "cliente, se for o caso.");
}

TEST_F(NF20CancelamentoTest, EventoRecusadoNaoMudaANota)
{
    const int id = notaEnviada();
    sefaz->eventoResponde(chave, 573, "Rejeição: Duplicidade de evento", QString());
    envio->CarregaNota(id);
    envio->CancelaNF(responde(true));
    // The request did go out, so what follows is the effect of the authority's refusal and not of
    // an earlier check.
    EXPECT_EQ(sefaz->stub->recebidos("RecepcaoEvento").size(), 1);
    EXPECT_EQ(erros, QStringList{"573 - Rejeição: Duplicidade de evento"});
    EXPECT_EQ(status(id), "1");
    // Still NULL: the empty protocol of the refused answer is not stored.
    EXPECT_TRUE(scalar("SELECT protocologo_cancelamento FROM nf_movimentacao WHERE id = :id", {{"id", id}}).isNull());
    EXPECT_EQ(scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber = :t",
                     {{"t", titulo}}).toString(),
              "Aberta");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE id_produto = :p", {{"p", prod}}).toInt(), 0);
}

// The dialog keeps a short justification out and returns a long enough one.
TEST_F(NF20CancelamentoTest, DialogoDaJustificativa)
{
    // With modal display off, the test goes on after the dialog is shown and can press its
    // buttons. The setting is shared, so it is put back at the end.
    zel::ui::ExibirModal() = false;
    TFrm_NF_Cancelar d;
    d.CancelamentoShow();
    d.Edt_Motivo->setText("12345678901234");
    d.Btn_Salvar->click();
    EXPECT_EQ(dialogs.lastText(), "Justificativa do cancelamento deve ter no mínimo 15 caracteres!");
    EXPECT_FALSE(d.resposta.f_retorno);

    d.Edt_Motivo->setText("123456789012345");
    d.Btn_Salvar->click();
    EXPECT_TRUE(d.resposta.f_retorno);
    EXPECT_EQ(d.resposta.f_motivo, "123456789012345");

    // Showing the dialog again clears the text and the previous yes; otherwise the last
    // confirmation could be taken for a new one.
    d.CancelamentoShow();
    EXPECT_TRUE(d.Edt_Motivo->text().isEmpty());
    EXPECT_FALSE(d.resposta.f_retorno);
    // A text long enough to be accepted, so only the button pressed decides that nothing is
    // confirmed.
    d.Edt_Motivo->setText("123456789012345");
    d.Btn_Sair->click();
    EXPECT_FALSE(d.resposta.f_retorno);
    zel::ui::ExibirModal() = true;
}

TEST_F(NF20CancelamentoTest, DialogoDeErroMostraOTexto)
{
    zel::ui::ExibirModal() = false;
    TFrm_NF_Erro d;
    d.ShowErro("Rejeição: Falha no Schema XML");
    EXPECT_EQ(d.windowTitle(), "Erro");
    EXPECT_EQ(d.Memo->toPlainText(), "Rejeição: Falha no Schema XML");
    EXPECT_TRUE(d.Memo->isReadOnly());
    EXPECT_EQ(d.Btn_Fechar->text(), "Fechar");
    zel::ui::ExibirModal() = true;
}
