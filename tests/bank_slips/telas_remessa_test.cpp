// The remittance screens: filtering and ticking the open slip receivables, a new remittance
// numbered from the account's counter and written to the bank's file, the remittance list.
#include "telas_fixture.h"

#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/forms/frm_cadastro_remessa.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "bank_slips/remessa_bancaria.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "support/linha_presa.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using vorq::TRemessaBancaria;

namespace telas_remessa_test {

QStringList ids(zel::db::DataSet& ds)
{
    QStringList r;
    for (int i = 0; i < ds.recordCount(); ++i)
        r << ds.valueAt(i, QStringLiteral("id")).toString();
    return r;
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of a file (every line ends with CR LF, the last included).
QList<QByteArray> registros(const QByteArray& conteudo)
{
    EXPECT_TRUE(conteudo.endsWith("\r\n"));
    QList<QByteArray> r = conteudo.split('\n');
    r.removeLast();
    for (QByteArray& l : r) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return r;
}

int detalhes(const QList<QByteArray>& linhas)
{
    int n = 0;
    for (const QByteArray& l : linhas)
        n += l.startsWith('1') ? 1 : 0;
    return n;
}

class RemessaTest : public BoletoTelasTest {
protected:
    void SetUp() override
    {
        BoletoTelasTest::SetUp();
        // issued in March and April, due in April and May
        parcela(1, QDate(2025, 3, 3), QDate(2025, 4, 3), 100.00, 501);
        parcela(2, QDate(2025, 3, 20), QDate(2025, 5, 20), 250.50, 502);
        parcela(3, QDate(2025, 4, 10), QDate(2025, 5, 10), 80.00, 503);
        // not offered: paid, without slip, already sent, payable
        parcela(4, QDate(2025, 3, 5), QDate(2025, 4, 5), 10.00, 504);
        exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Paga' WHERE id = 4"));
        parcela(5, QDate(2025, 3, 5), QDate(2025, 4, 5), 10.00, 505);
        exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET crp_boleto = 'N' WHERE id = 5"));
        parcela(6, QDate(2025, 3, 5), QDate(2025, 4, 5), 10.00, 506);
        exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET crp_numero_remessa = 3 WHERE id = 6"));
        parcela(7, QDate(2025, 3, 5), QDate(2025, 4, 5), 10.00, 507);
        exec(QStringLiteral("UPDATE contas_pagar_receber SET tipo = 'despesa' WHERE id = 7"));
    }

    // A refused remittance left everything as it was: the account's counter, no remittance, no
    // instalment marked as sent.
    static void nadaGravado()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT CTC_NUMERO_REMESSA_ATUAL FROM conta WHERE id = 71")).toInt(), 41);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM remessa")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE crp_numero_remessa IS "
                                        "NOT NULL AND id <> 6")).toInt(),
                  0);
    }

    // A remittance screen's rules with the first open instalment ticked.
    static std::unique_ptr<TRemessaBancaria> comAPrimeiraMarcada()
    {
        auto r = std::make_unique<TRemessaBancaria>(vorq::ComponenteBoleto(), zel::db::Connection::shared());
        r->Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
        r->ContasReceber->moveTo(0);
        r->Marcar();
        return r;
    }
};

TEST_F(RemessaTest, FiltroPorContaEmissaoEVencimento)
{
    TRemessaBancaria r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    struct Caso {
        TRemessaBancaria::TPeriodo periodo;
        QDate de, ate;
        QStringList esperado;
    };
    const Caso casos[] = {
        {TRemessaBancaria::pTodos, QDate(2030, 1, 1), QDate(2030, 1, 2), {"1", "2", "3"}},
        {TRemessaBancaria::pEmissao, QDate(2025, 3, 1), QDate(2025, 3, 31), {"1", "2"}},
        {TRemessaBancaria::pVencimento, QDate(2025, 5, 1), QDate(2025, 5, 31), {"2", "3"}},
        {TRemessaBancaria::pVencimento, QDate(2025, 4, 3), QDate(2025, 4, 3), {"1"}},
    };
    for (const Caso& c : casos) {
        r.Filtrar(kConta, c.periodo, c.de, c.ate);
        EXPECT_EQ(ids(*r.ContasReceber), c.esperado) << int(c.periodo);
    }
    // another account's receivables are not listed for this one
    exec(QStringLiteral("INSERT INTO conta (id, id_tipoconta, id_banco, nome, CTC_EMITE_BOLETO) VALUES (72, 1, 90, 'Outra', 'S')"));
    parcela(8, QDate(2025, 3, 5), QDate(2025, 4, 5), 10.00, 508, QVariant(), 72);
    r.Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
    EXPECT_EQ(ids(*r.ContasReceber), (QStringList{"1", "2", "3"}));
    r.Filtrar(QVariant(), TRemessaBancaria::pTodos, {}, {});
    EXPECT_EQ(ids(*r.ContasReceber), (QStringList{"1", "8", "2", "3"}));
}

TEST_F(RemessaTest, MarcarDuasVezesDesmarcaEGerarSemMarcaAvisaEMantem)
{
    TRemessaBancaria r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    r.Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
    r.ContasReceber->moveTo(1);
    r.Marcar();
    EXPECT_EQ(r.Selecionados(), QStringList{"2"});
    r.Marcar();
    EXPECT_TRUE(r.Selecionados().isEmpty());
    r.ContasReceber->moveTo(0);
    r.Marcar();
    // no account chosen: warned, nothing written, the tick stays
    EXPECT_EQ(r.Gerar(QVariant()), 0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Favor selecionar a conta antes de gerar o arquivo. Favor verificar."));
    EXPECT_EQ(r.Selecionados(), QStringList{"1"});
    r.Marcar();
    EXPECT_EQ(r.Gerar(kConta), 0);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nenhuma Contas a Receber selecionada. Favor verificar."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM remessa")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CTC_NUMERO_REMESSA_ATUAL FROM conta WHERE id = 71")).toInt(), 41);
    EXPECT_TRUE(arquivosRemessa().isEmpty());
}

TEST_F(RemessaTest, ContadorQuarentaEUmGeraRemessaQuarentaEDoisNoArquivoENasParcelas)
{
    TfrmCadastrarRemessa dlg(vorq::ComponenteBoleto());
    dlg.FormShow();
    ASSERT_TRUE(boleto_telas::EscolherConta(dlg.cbConta, kConta));
    dlg.btnFiltrarClick();
    ASSERT_EQ(ids(*dlg.Remessa().ContasReceber), (QStringList{"1", "2", "3"}));
    dlg.grdTituloCellClick(0);
    dlg.grdTituloCellClick(2);
    fotografar(dlg, QStringLiteral("remessa_bancaria"));
    dlg.btnGerarClick();
    const QString arquivo = dlg.Remessa().ArquivoGerado();
    // where the file went is said, and kept with the remittance
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Remessa gerada com sucesso!\nArquivo: ") + QDir::toNativeSeparators(arquivo))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT RMS_ARQUIVO FROM remessa")).toString(), arquivo);

    EXPECT_EQ(scalar(QStringLiteral("SELECT CTC_NUMERO_REMESSA_ATUAL FROM conta WHERE id = 71")).toInt(), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RMS_NUMERO FROM remessa")).toInt(), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT RMS_CNT_ID FROM remessa")).toInt(), kConta);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(RMI_CPR_ID ORDER BY RMI_ID) FROM remessa_item")).toString(),
              QStringLiteral("1,3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(id ORDER BY id) FROM contas_pagar_receber_parcelas "
                                    "WHERE crp_numero_remessa = 42")).toString(),
              QStringLiteral("1,3"));
    // the sent instalments leave the list
    EXPECT_EQ(ids(*dlg.Remessa().ContasReceber), QStringList{"2"});

    const QStringList arquivos = arquivosRemessa();
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(QDir(pastaRemessa).filePath(arquivos.first()), QDir::cleanPath(arquivo));
    const QList<QByteArray> linhas = registros(lerArquivo(pastaRemessa + QLatin1Char('/') + arquivos.first()));
    ASSERT_GE(linhas.size(), 4);
    // header, the two titles, trailer; the header carries the remittance number
    EXPECT_TRUE(linhas[0].startsWith("01REMESSA")) << linhas[0].constData();
    EXPECT_EQ(linhas[0].mid(110, 7), QByteArray("0000042")) << linhas[0].constData();
    EXPECT_EQ(detalhes(linhas), 2);
    EXPECT_TRUE(linhas.last().startsWith('9'));
}

TEST_F(RemessaTest, CadaBancoEscreveOArquivoDoSeuProprioLeiaute)
{
    // Banks that once fell on the HSBC layout (399 at 77-79): each account's file is its own
    // bank's, recognised by the header.
    struct Caso {
        const char* numero;
        const char* layout;     // CTC_LAYOUT_REMESSA: 0 CNAB 400, 1 CNAB 240
        int posicao;            // 0-based position of the bank's mark in the header
        const char* marca;
        // the beneficiary's code and the modality where the bank's slip needs others than the
        // fixture's: a title whose slip cannot be printed goes into no remittance
        const char* cedente = nullptr;
        const char* modalidade = "2";
        const char* agencia = "1234";   // Banco da Amazônia's and BRB's branches have three digits
    };
    const Caso casos[] = {
        {"003", "1", 0, "003", nullptr, "2", "123"},  // Banco da Amazônia, CNAB 240
        {"004", "0", 76, "004B. DO NORDESTE"},
        {"070", "0", 0, "DCB001075", nullptr, "2", "123"},   // BRB
        {"422", "0", 76, "422BANCO SAFRA", "123456"},
        {"085", "0", 76, "085CECRED"},
        {"085", "1", 0, "085"},                       // Cecred, CNAB 240
        {"320", "0", 76, "320BICBANCO", "123", "012"},
    };
    int numeroRemessa = 41;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " layout " + c.layout);
        exec(QStringLiteral("UPDATE banco SET numero = :n, BNC_CODIGO_FEBRABAN = :n WHERE id = 90"),
             {{QStringLiteral("n"), QString::fromLatin1(c.numero)}});
        exec(QStringLiteral("UPDATE conta SET CTC_LAYOUT_REMESSA = :l, CTC_MODALIDADE = :m, CTC_DADOS_CONVENIO = '1234', "
                            "CTC_CARTEIRA = '1', CTC_CODIGO_CEDENTE = COALESCE(:c, '4567890'), agencia = :a WHERE id = :id"),
             {{QStringLiteral("l"), QString::fromLatin1(c.layout)}, {QStringLiteral("m"), QString::fromLatin1(c.modalidade)},
              {QStringLiteral("a"), QString::fromLatin1(c.agencia)},
              {QStringLiteral("c"), c.cedente ? QVariant(QString::fromLatin1(c.cedente)) : QVariant()},
              {QStringLiteral("id"), kConta}});
        exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET crp_numero_remessa = NULL, crp_nosso_numero = NULL "
                            "WHERE id = 1"));
        for (const QString& a : arquivosRemessa())
            QFile::remove(pastaRemessa + QLatin1Char('/') + a);
        TRemessaBancaria r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
        r.Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
        ASSERT_GT(r.ContasReceber->recordCount(), 0);
        r.ContasReceber->moveTo(0);
        r.Marcar();
        ASSERT_EQ(r.Gerar(kConta), ++numeroRemessa) << dialogs.texts().join(" | ").toStdString();
        const QList<QByteArray> linhas = registros(lerArquivo(r.ArquivoGerado()));
        ASSERT_FALSE(linhas.isEmpty());
        EXPECT_EQ(linhas[0].mid(c.posicao, qsizetype(strlen(c.marca))), QByteArray(c.marca)) << linhas[0].constData();
    }
}

TEST_F(RemessaTest, BancoSemLeiauteRecusaAntesDeGravarARemessa)
{
    // Banco Inter (077) has no layout here: the remittance is refused by the bank's number and
    // nothing is stored or written.
    exec(QStringLiteral("UPDATE banco SET numero = '77', BNC_CODIGO_FEBRABAN = '077' WHERE id = 90"));
    auto r = comAPrimeiraMarcada();
    EXPECT_EQ(r->Gerar(kConta), 0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível gerar o boleto. Motivo: ")))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("O banco 077 não tem leiaute de boleto e CNAB neste sistema")))
        << dialogs.lastText().toStdString();
    nadaGravado();
    EXPECT_TRUE(arquivosRemessa().isEmpty());
}

TEST_F(RemessaTest, RemessaNaoFicaPelaMetadeQuandoAGravacaoFalha)
{
    // items cannot be written: the number, the remittance and the marks go back together
    COMO_ADMINISTRADOR("CREATE TRIGGER remessa_item_recusada BEFORE INSERT ON remessa_item FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item recusado'");
    auto r = comAPrimeiraMarcada();
    EXPECT_EQ(r->Gerar(kConta), 0);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível gravar a remessa. Motivo: ")))
        << dialogs.lastText().toStdString();
    nadaGravado();
    EXPECT_TRUE(arquivosRemessa().isEmpty());
}

TEST_F(RemessaTest, ArquivoQueNaoPodeSerEscritoNaoGravaNemMarcaNada)
{
    // A file where the folder should be, a folder under a file, a folder no one may write in.
    const QString arquivo = dir->file(QStringLiteral("sou-um-arquivo"));
    QFile(arquivo).open(QIODevice::WriteOnly);
    const QString casos[] = {arquivo, arquivo + QStringLiteral("/remessas"), QStringLiteral("/proc")};
    for (const QString& pasta : casos) {
        SCOPED_TRACE(pasta.toStdString());
        exec(QStringLiteral("UPDATE conta SET CTC_CAMINHO_REMESSA = :p WHERE id = 71"), {{QStringLiteral("p"), pasta}});
        const auto r = comAPrimeiraMarcada();
        EXPECT_EQ(r->Gerar(kConta), 0);
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível gerar o boleto. Motivo: ")))
            << dialogs.lastText().toStdString();
        nadaGravado();
        // still offered for the next remittance
        EXPECT_EQ(ids(*r->ContasReceber), (QStringList{"1", "2", "3"}));
    }
}

TEST_F(RemessaTest, ArquivoNovoNuncaPassaPorUmNomeQueJaExiste)
{
    // A dangling link with the name the next remittance would take: the file is made beside it,
    // the link and the place it points at stay as they were.
    const QString alvo = dir->file(QStringLiteral("fora/alvo.rem"));
    const QString nome = QDir(pastaRemessa).filePath(QStringLiteral("cb%1").arg(QDate::currentDate().toString("ddMM")));
    ASSERT_TRUE(QFile::link(alvo, nome + QStringLiteral("01.rem")));
    const auto r = comAPrimeiraMarcada();
    ASSERT_EQ(r->Gerar(kConta), 42) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(QDir::cleanPath(r->ArquivoGerado()), nome + QStringLiteral("02.rem"));
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_FALSE(QDir(dir->file(QStringLiteral("fora"))).exists());
    EXPECT_EQ(QFileInfo(nome + QStringLiteral("01.rem")).symLinkTarget(), alvo);
    EXPECT_TRUE(lerArquivo(r->ArquivoGerado()).startsWith("01REMESSA"));
}

TEST_F(RemessaTest, FalhaAoGuardarONomeDoArquivoApagaOArquivoEDizOQueFicou)
{
    // The server refuses to record the file's name after the file was written: the file goes
    // with the remittance, and the user is told so.
    const QString recusa = QStringLiteral("CREATE TRIGGER remessa_recusada BEFORE UPDATE ON remessa FOR EACH ROW "
                                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Arquivo recusado'");
    exec(recusa);
    auto r = comAPrimeiraMarcada();
    EXPECT_EQ(r->Gerar(kConta), 0);
    const QString nome = QDir::toNativeSeparators(
        QDir(pastaRemessa).filePath(QStringLiteral("cb") + QDate::currentDate().toString("ddMM") + QStringLiteral("01.rem")));
    EXPECT_EQ(dialogs.lastText().toStdString(),
              (QStringLiteral("Não foi possível gravar a remessa. Motivo: Arquivo recusado\nO arquivo ") + nome +
               QStringLiteral(" foi apagado. A remessa não foi gravada e os títulos continuam na lista."))
                  .toStdString());
    EXPECT_TRUE(arquivosRemessa().isEmpty());
    nadaGravado();
    EXPECT_EQ(ids(*r->ContasReceber), (QStringList{"1", "2", "3"}));

    // Written again from the list: the remittance keeps the file it had.
    exec(QStringLiteral("DROP TRIGGER remessa_recusada"));
    r = comAPrimeiraMarcada();
    ASSERT_EQ(r->Gerar(kConta), 42);
    const QString primeiro = r->ArquivoGerado();
    exec(recusa);
    TFrm_Cadastro_Remessa frame(vorq::ComponenteBoleto());
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    frame.btnGerarClick();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não foi possível gravar a remessa. Motivo: Arquivo recusado")))
        << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral(" foi apagado. A remessa continua como estava.")))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(arquivosRemessa(), QStringList{QFileInfo(primeiro).fileName()});
    EXPECT_EQ(scalar(QStringLiteral("SELECT RMS_ARQUIVO FROM remessa")).toString(), primeiro);
}

TEST_F(RemessaTest, ListaFiltraPorNumeroEGerarNovamenteEscreveAsMesmasParcelas)
{
    TRemessaBancaria r(vorq::ComponenteBoleto(), zel::db::Connection::shared());
    r.Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
    r.ContasReceber->moveTo(1);
    r.Marcar();
    ASSERT_EQ(r.Gerar(kConta), 42);
    exec(QStringLiteral("UPDATE conta SET CTC_NUMERO_REMESSA_ATUAL = 6 WHERE id = 71"));
    r.Filtrar(kConta, TRemessaBancaria::pTodos, {}, {});
    r.ContasReceber->moveTo(0);
    r.Marcar();
    ASSERT_EQ(r.Gerar(kConta), 7);

    TFrm_Cadastro_Remessa frame(vorq::ComponenteBoleto());
    EXPECT_EQ(frame.getTitulo(), QStringLiteral("Remessa"));
    EXPECT_EQ(frame.Remessa().Remessas->recordCount(), 2);
    frame.edtNumero->setText(QStringLiteral("7"));
    frame.Btn_FiltroClick();
    ASSERT_EQ(frame.Remessa().Remessas->recordCount(), 1);
    EXPECT_EQ(frame.Remessa().Remessas->value(QStringLiteral("RMS_NUMERO")).toInt(), 7);
    EXPECT_EQ(frame.Remessa().Remessas->value(QStringLiteral("nome")).toString(), QStringLiteral("Bradesco Cobrança"));
    frame.resize(1000, 560);
    fotografar(frame, QStringLiteral("remessa_lista"));

    // Written before: the user is asked first, with the earlier file named; "Não" writes nothing.
    const QString primeiro = r.ArquivoGerado();
    dialogs.clear();
    dialogs.answer(zel::ui::BtnNo);
    frame.btnGerarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].buttons, zel::ui::BtnYes | zel::ui::BtnNo);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("A remessa 7 já foi gerada no arquivo\n") +
                                      QDir::toNativeSeparators(primeiro) +
                                      QStringLiteral("\n\nDeseja gerar o arquivo novamente?"));
    EXPECT_EQ(arquivosRemessa().size(), 2);

    // "Sim": written again, the same instalment, the remittance's own number in the header, the
    // new file named and kept.
    for (const QString& a : arquivosRemessa())
        QFile::remove(pastaRemessa + QLatin1Char('/') + a);
    dialogs.clear();
    dialogs.answer(zel::ui::BtnYes);
    frame.btnGerarClick();
    const QStringList arquivos = arquivosRemessa();
    ASSERT_EQ(arquivos.size(), 1);
    const QString novo = QDir(pastaRemessa).filePath(arquivos.first());
    EXPECT_EQ(QDir::cleanPath(frame.Remessa().ArquivoGerado()), novo);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Remessa gerado com sucesso.\nArquivo: ") +
                                      QDir::toNativeSeparators(frame.Remessa().ArquivoGerado()))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT RMS_ARQUIVO FROM remessa WHERE RMS_NUMERO = 7")).toString(),
              frame.Remessa().ArquivoGerado());
    const QList<QByteArray> linhas = registros(lerArquivo(novo));
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas[0].mid(110, 7), QByteArray("0000007"));
    EXPECT_EQ(detalhes(linhas), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT crp_numero_remessa FROM contas_pagar_receber_parcelas WHERE id = 1")).toInt(), 7);

    // One whose file was never written (its writing failed) is written without a question.
    exec(QStringLiteral("UPDATE remessa SET RMS_ARQUIVO = NULL WHERE RMS_NUMERO = 7"));
    dialogs.clear();
    frame.btnGerarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Remessa gerado com sucesso.")));
    EXPECT_EQ(arquivosRemessa().size(), 2);

    // with the "Data" period the dates count
    frame.edtNumero->clear();
    qobject_cast<QRadioButton*>(frame.rgPeriodo->button(1))->setChecked(true);
    frame.edtInicial->setDate(QDate(2000, 1, 1));
    frame.edtFinal->setDate(QDate(2000, 1, 2));
    frame.Btn_FiltroClick();
    EXPECT_EQ(frame.Remessa().Remessas->recordCount(), 0);
}

TEST_F(RemessaTest, GerarSemRemessaSelecionadaAvisa)
{
    TFrm_Cadastro_Remessa frame(vorq::ComponenteBoleto());
    frame.btnGerarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("É necessário selecionar uma remessa. Favor verificar."));
}

// Another clerk's remittance of the same account holds its counter and does not end: this one is
// refused with the plain message, with no number taken, no remittance, no file and every title
// still offered. The waits are cut short here; the clerk's (a few seconds a try, not the server's
// 50) are the unit's own test.
TEST_F(RemessaTest, ContaPresaPorOutroUsuarioRecusaARemessaLogoSemNadaGravado)
{
    zeltest::EsperaCurtaPorLinhaPresa esperaCurta;
    zel::db::Connection outra(QStringLiteral("outro_caixa"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    outra.beginTransaction();
    zel::db::Query::execute(QStringLiteral("UPDATE conta SET CTC_NUMERO_REMESSA_ATUAL = CTC_NUMERO_REMESSA_ATUAL "
                                           "WHERE id = 71"),
                            {}, outra);
    const auto r = comAPrimeiraMarcada();
    QElapsedTimer relogio;
    relogio.start();
    const int numero = r->Gerar(kConta);
    const qint64 decorrido = relogio.elapsed();
    outra.rollback();
    outra.close();
    EXPECT_EQ(numero, 0);
    RecordProperty("ms_ate_a_mensagem", int(decorrido)); // reported, not asserted: the unit's tries are
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral(
        "Os dados estão sendo alterados por outro usuário e a gravação não pôde ser concluída; nada foi gravado. "
        "Tente novamente em instantes.")))
        << dialogs.texts().join(" | ").toStdString();
    nadaGravado();
    EXPECT_TRUE(arquivosRemessa().isEmpty()) << arquivosRemessa().join(' ').toStdString();
    EXPECT_EQ(ids(*r->ContasReceber), (QStringList{"1", "2", "3"}));
}

} // namespace telas_remessa_test

namespace telas_remessa_test {

// A cancelled note's slips still registered at the bank are offered for the write-off ("Baixar")
// on the accounts whose layout carries it, paid elsewhere or not: the remittance writes them with
// the bank's write-off code, marks their items, keeps the number that registered them, and offers
// them no more; writing the remittance again writes the write-off again.
TEST_F(RemessaTest, BoletoDeNotaCanceladaAindaNoBancoEOferecidoParaBaixa)
{
    // 8 cancelled and registered; 9 paid through the bank (out of its collection); 10 paid at the
    // counter after the remittance; 11 cancelled, never sent; 12 of an Itaú CNAB 240 account,
    // whose remittance here carries no write-off.
    exec(QStringLiteral("INSERT INTO banco (id, banco, numero, nome, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME) "
                        "VALUES (91, 'Itau', '341', 'Itau', '341', '7', 'Banco Itau')"));
    exec(QStringLiteral("INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, "
                        "CTC_EMITE_BOLETO, CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_LAYOUT_REMESSA) VALUES "
                        "(72, 1, 91, 'Itau Cobrança', '4321', '0', '54321', '1', 'S', '109', '54321', '1')"));
    const struct {
        int id;
        const char* status;
        QVariant remessa;
        int conta;
    } canceladas[] = {{8, "Cancelado NF", 40, kConta},
                      {9, "Banco Paga", 40, kConta},
                      {10, "Paga", 40, kConta},
                      {11, "Cancelado NF", QVariant(), kConta},
                      {12, "Cancelado NF", 40, 72}};
    for (const auto& c : canceladas) {
        parcela(c.id, QDate(2025, 3, 5), QDate(2025, 4, 5), 233.33, 500 + c.id * 10, QVariant(), c.conta);
        exec(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = :s, crp_numero_remessa = :r WHERE id = :id"),
             {{QStringLiteral("s"), QString::fromLatin1(c.status)}, {QStringLiteral("r"), c.remessa}, {QStringLiteral("id"), c.id}});
        exec(QStringLiteral("UPDATE contas_pagar_receber SET tipo_planocontas = 'nf_canc' WHERE id = :id"),
             {{QStringLiteral("id"), c.id}});
    }
    TfrmCadastrarRemessa f(vorq::ComponenteBoleto());
    f.FormShow();
    TRemessaBancaria& r = f.Remessa();
    const auto instrucoes = [&r] {
        QStringList l;
        for (int i = 0; i < r.ContasReceber->recordCount(); ++i)
            l << r.ContasReceber->valueAt(i, QStringLiteral("id")).toString() + QLatin1Char(':')
                    + r.ContasReceber->valueAt(i, QStringLiteral("instrucao")).toString();
        return l;
    };
    // every account
    EXPECT_EQ(instrucoes(), (QStringList{"1:Registrar", "8:Baixar", "10:Baixar", "2:Registrar", "3:Registrar"}));
    fotografar(f, QStringLiteral("remessa_baixa"));
    ASSERT_TRUE(boleto_telas::EscolherConta(f.cbConta, kConta));
    f.btnFiltrarClick();
    EXPECT_EQ(instrucoes(), (QStringList{"1:Registrar", "8:Baixar", "10:Baixar", "2:Registrar", "3:Registrar"}));

    // 8 with 1 in one file
    f.grdTituloCellClick(0);
    f.grdTituloCellClick(1);
    f.btnGerarClick();
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Remessa gerada com sucesso!\nPedidos de baixa enviados nela: 1.")))
        << dialogs.texts().join(" | ").toStdString();
    const QString arquivo = r.ArquivoGerado();
    const auto ocorrencias = [](const QString& caminho) {
        QStringList l;
        for (const QByteArray& linha : registros(lerArquivo(caminho)))
            if (linha.startsWith('1'))
                l << QString::fromLatin1(linha.mid(70, 11) + ':' + linha.mid(108, 2));
        return l;
    };
    EXPECT_EQ(ocorrencias(arquivo), (QStringList{"00000000501:01", "00000000580:02"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(RMI_CPR_ID, ':', COALESCE(RMI_BAIXA, '-')) ORDER BY RMI_ID) "
                                    "FROM remessa_item"))
                  .toString(),
              QStringLiteral("1:-,8:S"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(id, ':', crp_numero_remessa, ':', status) ORDER BY id) FROM "
                                    "contas_pagar_receber_parcelas WHERE id IN (1, 8)"))
                  .toString(),
              QStringLiteral("1:42:Aberta,8:40:Cancelado NF"));
    // asked once
    EXPECT_EQ(instrucoes(), (QStringList{"10:Baixar", "2:Registrar", "3:Registrar"}));

    // written again: the write-off again
    for (const QString& a : arquivosRemessa())
        QFile::remove(pastaRemessa + QLatin1Char('/') + a);
    r.FiltrarRemessas(42, false, {}, {});
    dialogs.answer(zel::ui::BtnYes);
    ASSERT_TRUE(r.GerarNovamente()) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(ocorrencias(r.ArquivoGerado()), (QStringList{"00000000501:01", "00000000580:02"}));
}

// Which layouts' remittances carry the write-off of a title, as their records are declared.
TEST(RemessaLevaBaixa, PorLeiaute)
{
    using namespace vorq;
    const struct {
        TVorqTipoCobranca banco;
        bool c400, c240;
    } casos[] = {
        {cobBancoDoBrasil, true, true},   {cobSantander, true, true},       {cobCaixaEconomica, true, true},
        {cobCaixaSicob, true, true},      {cobBradesco, true, false},       {cobItau, true, false},
        {cobBancoMercantil, true, false}, {cobSicred, true, false},         {cobBancoob, true, true},
        {cobBanrisul, true, true},        {cobBanestes, true, false},       {cobHSBC, true, false},
        {cobBancoDoNordeste, true, false}, {cobBRB, false, false},          {cobBicBanco, true, false},
        {cobBradescoSICOOB, true, false}, {cobBancoSafra, true, false},     {cobSafraBradesco, true, false},
        {cobBancoCECRED, true, true},     {cobBancoDaAmazonia, false, true}, {cobBancoDoBrasilSICOOB, false, true},
    };
    for (const auto& c : casos) {
        TVorqBoleto b;
        b.Banco().setTipoCobranca(c.banco);
        SCOPED_TRACE(b.Banco().Nome().toStdString());
        EXPECT_EQ(b.Banco().BancoClass().RemessaLevaBaixa(c400), c.c400);
        EXPECT_EQ(b.Banco().BancoClass().RemessaLevaBaixa(c240), c.c240);
    }
}

} // namespace telas_remessa_test
