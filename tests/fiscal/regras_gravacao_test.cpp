// Saving a note's header: the header rules, the number taken inside the save, the 44-digit access
// key with its stored random code, the required fields, the consumption flag, and a failed save
// that gives its number back.
#include "nota_fixture.h"

#include "fiscal/chave_acesso_nf.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "platform/dialogs/dialogs.h"
#include "support/linha_presa.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

using zel::db::DataSet;

namespace {

class GravacaoNotaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        empresa(3);
        parametros();   // exit note, model 55, series 2, emission type 1, interstate
        exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_CODIGO_ATUAL = 41, PNF_SCAN_CODIGO_NNF = 899, "
             "PNF_CODIGO_AUTOMATICO_SCAN = 'S'");
    }

    // A new exit note to the participant in MG with its seller, emitted in May 2016.
    static DataSet& notaNova()
    {
        DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.setParam("NFE_ID", -1);
        n.close();
        n.open();
        n.insert();
        n.setValue("NFE_PRT_ID", 11);
        n.setValue("NFE_VENDEDOR_PRT_ID", 13);
        n.setValue("NFE_DEMI", QDate(2016, 5, 10));
        return n;
    }

    static bool grava(bool mostrar = false, QString* campo = nullptr)
    {
        return DMManutencaoFiscal().GravarNotaFiscal(mostrar, campo);
    }

    static int contador() { return scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(); }
    static int notas() { return scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(); }

    // Modulus 11 over the digits, weights 2..9 from the right: the key's last digit.
    static QString dv(const QString& d)
    {
        int soma = 0, peso = 2;
        for (int i = int(d.size()) - 1; i >= 0; --i) {
            soma += d[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int r = soma % 11;
        return QString::number(r < 2 ? 0 : 11 - r);
    }
};

} // namespace

TEST_F(GravacaoNotaTest, KeyIsBuiltFromStateDateIssuerModelSeriesNumberTypeAndCode)
{
    zel::fiscal::DadosChaveNF d;
    d.CodigoUF = 35;
    d.Emissao = QDate(2016, 5, 31);
    d.CNPJ = "11.111.111/0001-91";
    d.Modelo = "55";
    d.Serie = "1";
    d.Numero = "000000123";
    d.TipoEmissao = 1;
    d.CodigoNumerico = 4711;
    const QString corpo = "35" "1605" "11111111000191" "55" "001" "000000123" "1" "00004711";
    const QString chave = zel::fiscal::MontarChaveAcessoNF(d);
    EXPECT_EQ(chave, corpo + dv(corpo));
    EXPECT_EQ(chave.size(), 44);
    EXPECT_TRUE(zel::fiscal::ChaveAcessoNFValida(chave));
    // One digit changed, or one missing, is no key.
    QString outra = chave;
    outra[10] = outra[10] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
    EXPECT_FALSE(zel::fiscal::ChaveAcessoNFValida(outra));
    EXPECT_FALSE(zel::fiscal::ChaveAcessoNFValida(chave.left(43)));
    // A value longer than its place stays whole: the key is then too long to be valid.
    d.Numero = "1234567890";
    EXPECT_FALSE(zel::fiscal::ChaveAcessoNFValida(zel::fiscal::MontarChaveAcessoNF(d)));
}

TEST_F(GravacaoNotaTest, NewExitNoteTakesTheNextNumberAndAKeyWithAStoredRandomCode)
{
    DataSet& n = notaNova();
    ASSERT_TRUE(grava(true));
    EXPECT_EQ(dialogs.lastText(), "Nota Fiscal salva com sucesso!");
    EXPECT_EQ(contador(), 42);
    EXPECT_EQ(n.field("NFE_NNF").asString().trimmed(), "000000042");
    EXPECT_TRUE(n.editing());   // the dialog stays on the saved note

    const int id = n.value("NFE_ID").toInt();
    const QString chave = scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toString();
    const int cnf = scalar("SELECT NFE_CNF FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toInt();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(chave.startsWith("35" "1605" "11111111000191" "55" "002" "000000042" "1")) << chave.toStdString();
    EXPECT_EQ(chave.mid(35, 8), QStringLiteral("%1").arg(cnf, 8, 10, QLatin1Char('0')));
    EXPECT_NE(cnf, 42);   // never the note number
    EXPECT_GT(cnf, 0);
    EXPECT_EQ(chave.right(1), dv(chave.left(43)));
    EXPECT_EQ(scalar("SELECT NFE_CDV FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toString(), chave.right(1));

    // Saving again keeps number and code; the key follows a changed date.
    ASSERT_TRUE(grava());
    EXPECT_EQ(contador(), 42);
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toString(), chave);
    n.setValue("NFE_DEMI", QDate(2016, 6, 2));
    ASSERT_TRUE(grava());
    const QString nova = scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toString();
    EXPECT_EQ(nova.mid(2, 4), "1606");
    EXPECT_EQ(nova.mid(35, 8), chave.mid(35, 8));
    EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", id}}).toString().trimmed(),
              "000000042");
    EXPECT_EQ(notas(), 1);
}

TEST_F(GravacaoNotaTest, SupplierNoteKeepsItsTypedNumberAndKey)
{
    DataSet& n = notaNova();
    n.setValue("NFE_TPNF", 2);
    const QString digitada = "31160511222333000181550010000005551000005558";
    n.setValue("NFE_CHAVE", digitada);
    ASSERT_FALSE(grava());
    EXPECT_EQ(dialogs.lastText(), "O número da Nota Fiscal de Entrada é de preenchimento obrigatório. Favor verificar.");
    EXPECT_EQ(notas(), 0);
    n.setValue("NFE_NNF", "555");
    ASSERT_TRUE(grava());
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL").toString(), digitada);
    EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL").toString().trimmed(), "000000555");
    EXPECT_TRUE(scalar("SELECT NFE_CNF FROM NOTA_FISCAL").isNull());
}

// A note of the company's read back from its file (an exit and an entry) keeps the key written in
// it when its header is saved; typed in by hand, the same note gets the key this program builds.
TEST_F(GravacaoNotaTest, ANoteReadFromItsFileKeepsTheKeyWrittenInIt)
{
    const QString escrita = "35160511111111000191550020000000771234567896";
    int id = 0;
    for (const char* criacao : {"I", "M"})
        for (int tipo : {1, 0}) {
            SCOPED_TRACE(std::string(criacao) + " " + std::to_string(tipo));
            DMManutencaoFiscal().sqlNotaFiscalInserir({{"NFE_ID", ++id}, {"NFE_STATUS", "A"}, {"NFE_TPNF", tipo},
                                                       {"NFE_PRT_ID", 11}, {"NFE_VENDEDOR_PRT_ID", 13}, {"NFE_CFOP", 5102},
                                                       {"NFE_MOD", "55"}, {"NFE_SERIE", "2"},
                                                       {"NFE_NNF", QStringLiteral("%1").arg(76 + id, 9, 10, QChar(u'0'))},
                                                       {"NFE_DEMI", QDate(2016, 5, 10)}, {"NFE_TPEMIS", 1},
                                                       {"NFE_IDDEST", 2}, {"NFE_CHAVE", escrita}, {"NFE_INDPAG", 0}, {"NFE_FINNFE", 1},
                                                       {"NFE_INDFINAL", 0}, {"NFE_INDPRES", 1}, {"NFE_TRANSP_MODFRETE", 9},
                                                       {"NFE_TIPO_CADASTRO", QString::fromLatin1(criacao)}});
            DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
            n.close();
            n.setParam("NFE_ID", id);
            n.open();
            n.edit();
            n.setValue("NFE_CFOP", tipo == 1 ? 6102 : 2102);
            ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
            const QString chave = scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toString();
            if (QByteArrayView(criacao) == "I")
                EXPECT_EQ(chave, escrita);
            else
                EXPECT_EQ(chave.mid(25, 9), QStringLiteral("%1").arg(76 + id, 9, 10, QChar(u'0')));
        }
}

TEST_F(GravacaoNotaTest, HeaderRulesRefuseInOrderAndTakeNoNumber)
{
    struct Caso {
        QVariantMap valores;
        const char* aviso;
    };
    const QVariant nulo;
    const Caso casos[] = {
        {{{"NFE_STATUS", "F"}}, "Somente Notas Fiscais com status \"Aberta\" poderão ser alteradas. Favor verificar."},
        {{{"NFE_VENDEDOR_PRT_ID", nulo}}, "O vendedor é de preenchimento obrigatório. Favor verificar"},
        {{{"NFE_IDDEST", 1}}, "A Identificação da Operação (Interna, Interestadual, Externa) estão marcadas incorretamente."},
        {{{"NFE_PRT_ID", 12}}, "A Identificação da Operação (Interna, Interestadual, Externa) estão marcadas incorretamente."},
        {{{"NFE_TPEMIS", 3}, {"NFE_SERIE", "1"}},
         "A série da Nota Fiscal não está em um intervalo permitido (900 a 999).\rFavor verificar."},
        {{{"NFE_DSAIENT", QDate(2016, 5, 9)}}, "A data de saída está menor que a data de emissão.\rFavor verificar."},
        {{{"NFE_INDPRES", 4}}, "NF-e com indicativo de NFC-e com entrega a domicílio.\rFavor verificar."},
        {{{"NFE_XJUST", "Sem comunicação"}},
         "Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal.\rFavor verificar."},
        {{{"NFE_DHCONT", QDate(2016, 5, 10)}},
         "Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal.\rFavor verificar."},
        {{{"NFE_TPEMIS", 2}, {"NFE_XJUST", "Sem comunicação"}},
         "A Justificativa de entrada em contingência deve ser informada.\rFavor verificar."},
        {{{"NFE_TPEMIS", 9}, {"NFE_DHCONT", QDate(2016, 5, 10)}},
         "A Justificativa de entrada em contingência deve ser informada.\rFavor verificar."},
        {{{"NFE_SERIE", nulo}}, "Preencha o campo \" Série\""},
        {{{"NFE_INDPAG", nulo}}, "Preencha o campo \" Forma de Pagamento\""},
    };
    for (const Caso& c : casos) {
        DataSet& n = notaNova();
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it)
            n.setValue(it.key(), it.value());
        dialogs.clear();
        EXPECT_FALSE(grava()) << c.aviso;
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(dialogs.shown().size(), 1u) << c.aviso;
        EXPECT_TRUE(n.field("NFE_NNF").isNull()) << c.aviso;
        n.cancel();
    }
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(notas(), 0);

    // The same date, a presence of 4 on another model and the contingency types that need nothing pass.
    const QVariantMap passam[] = {{{"NFE_DSAIENT", QDate(2016, 5, 10)}},
                                  {{"NFE_INDPRES", 4}, {"NFE_MOD", "65"}},
                                  {{"NFE_TPEMIS", 6}},
                                  {{"NFE_TPEMIS", 2}, {"NFE_XJUST", "Sem comunicação"}, {"NFE_DHCONT", QDate(2016, 5, 10)}}};
    int esperado = 41;
    for (const QVariantMap& v : passam) {
        DataSet& n = notaNova();
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            n.setValue(it.key(), it.value());
        EXPECT_TRUE(grava()) << dialogs.lastText().toStdString();
        EXPECT_EQ(contador(), ++esperado);
    }
}

TEST_F(GravacaoNotaTest, RequiredFieldRefusalNamesTheFieldForTheEditor)
{
    DataSet& n = notaNova();
    n.setValue("NFE_CFOP", QVariant());
    QString campo;
    EXPECT_FALSE(grava(false, &campo));
    EXPECT_EQ(campo, "NFE_CFOP");
    EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" Natureza da Operação\"");
    n.setValue("NFE_CFOP", 5102);
    EXPECT_TRUE(grava(false, &campo));
    EXPECT_TRUE(campo.isEmpty());
    EXPECT_TRUE(dialogs.shown().size() == 1u);   // no success box without MostrarMensagem
}

TEST_F(GravacaoNotaTest, ScanNotesTakeTheScanCounterOnlyWhenItIsSwitchedOn)
{
    DataSet& n = notaNova();
    n.setValue("NFE_TPEMIS", 3);
    n.setValue("NFE_SERIE", "900");
    ASSERT_TRUE(grava());
    EXPECT_EQ(n.field("NFE_NNF").asString().trimmed(), "000000900");
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(scalar("SELECT PNF_SCAN_CODIGO_NNF FROM PARAMETRO_NOTA_FISCAL").toInt(), 900);

    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_CODIGO_AUTOMATICO_SCAN = 'N'");
    DataSet& m = notaNova();
    m.setValue("NFE_TPEMIS", 3);
    m.setValue("NFE_SERIE", "999");
    ASSERT_TRUE(grava());
    EXPECT_TRUE(m.field("NFE_NNF").asString().trimmed().isEmpty());
    EXPECT_EQ(scalar("SELECT PNF_SCAN_CODIGO_NNF FROM PARAMETRO_NOTA_FISCAL").toInt(), 900);
}

TEST_F(GravacaoNotaTest, ConsumptionFlagFollowsTheModel)
{
    const struct {
        const char* modelo;
        const char* digitado;
        const char* gravado;
    } casos[] = {{"06", "N", "S"}, {"28", "N", "S"}, {"29", "N", "S"}, {"01", "S", "N"}, {"55", "S", "S"}, {"55", "N", "N"}};
    for (const auto& c : casos) {
        DataSet& n = notaNova();
        n.setValue("NFE_MOD", c.modelo);
        n.setValue("NFE_CONSUMO_C500", c.digitado);
        ASSERT_TRUE(grava()) << c.modelo << dialogs.lastText().toStdString();
        EXPECT_EQ(scalar("SELECT NFE_CONSUMO_C500 FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", n.value("NFE_ID")}})
                      .toString(),
                  c.gravado)
            << c.modelo << " " << c.digitado;
    }
}

TEST_F(GravacaoNotaTest, CompanyWithoutStateCannotProduceAKey)
{
    exec("UPDATE empresa SET id_cidade = NULL");
    notaNova();
    EXPECT_FALSE(grava());
    EXPECT_EQ(dialogs.lastText(), "O Estado do Emitente(Empresa) não está informado: a chave de acesso da Nota Fiscal "
                                  "não pode ser gerada. Favor verificar.");
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(notas(), 0);
}

// A company CNPJ with letters stored before the company form refused it: no key is built from
// it, no number is taken, nothing is stored, and the clerk is told why.
TEST_F(GravacaoNotaTest, CompanyCNPJWithLettersGivesNoKey)
{
    exec("UPDATE empresa SET cnpj = '12.ABC.345/01DE-35'");
    notaNova();
    EXPECT_FALSE(grava());
    EXPECT_EQ(dialogs.lastText(), "Nota Fiscal: o CNPJ do emitente (empresa) (12.ABC.345/01DE-35) tem letras, e o programa "
                                  "ainda não emite documentos para um CNPJ com letras.");
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(notas(), 0);
}

TEST_F(GravacaoNotaTest, FailedWriteGivesTheNumberBackAndTheNextSaveTakesIt)
{
    exec("CREATE TRIGGER tr_nota_recusa BEFORE INSERT ON NOTA_FISCAL FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravacao recusada'");
    DataSet& n = notaNova();
    EXPECT_FALSE(grava(true));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(dialogs.lastText().contains("gravacao recusada")) << dialogs.lastText().toStdString();
    EXPECT_EQ(contador(), 41);
    EXPECT_TRUE(n.editing());
    EXPECT_TRUE(n.field("NFE_NNF").asString().trimmed().isEmpty());

    exec("DROP TRIGGER tr_nota_recusa");
    ASSERT_TRUE(grava());
    EXPECT_EQ(n.field("NFE_NNF").asString().trimmed(), "000000042");
    EXPECT_EQ(notas(), 1);
}

TEST_F(GravacaoNotaTest, ParticipantOfANoteWithOrderItemsCannotChange)
{
    nota(30, "A", 1, 11);
    nota(31, "A", 1, 11);
    exec("UPDATE NOTA_FISCAL SET NFE_VENDEDOR_PRT_ID = 13, NFE_IDDEST = 2, NFE_TPEMIS = 1, NFE_INDPAG = 1, "
         "NFE_FINNFE = 1, NFE_INDFINAL = 1, NFE_TRANSP_MODFRETE = 9, NFE_NNF = LPAD(NFE_ID, 9, '0')");
    item(300, 30, 1, 1);
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_VNI_ID = 5 WHERE NFI_ID = 300");
    item(310, 31, 1, 1);
    auto& n = *DMManutencaoFiscal().cdsNotaFiscal;
    for (int id : {30, 31}) {
        n.setParam("NFE_ID", id);
        n.close();
        n.open();
        n.edit();
        n.setValue("NFE_PRT_ID", 12);   // abroad
        n.setValue("NFE_IDDEST", 3);
        dialogs.clear();
        if (id == 30) {
            EXPECT_FALSE(grava());
            EXPECT_EQ(dialogs.lastText(),
                      "O cliente/fornecedor não poderá ser alterado, pois já existe item importado da venda/pedido.");
            n.setValue("NFE_PRT_ID", 11);   // back to the one read: accepted
            n.setValue("NFE_IDDEST", 2);
            EXPECT_TRUE(grava()) << dialogs.lastText().toStdString();
        } else {
            EXPECT_TRUE(grava()) << dialogs.lastText().toStdString();
            EXPECT_EQ(scalar("SELECT NFE_PRT_ID FROM NOTA_FISCAL WHERE NFE_ID = 31").toInt(), 12);
        }
        n.cancel();
    }
    EXPECT_EQ(contador(), 41);   // numbered notes keep their numbers
}

TEST_F(GravacaoNotaTest, SaveWaitsForAnotherUserHoldingTheCounterAndTakesTheNextNumber)
{
    const zel::db::ConnectionParams params = zel::db::Connection::shared().params();
    DMManutencaoFiscal();   // made on this thread
    std::atomic<int> doOutro{0};
    std::atomic<bool> tomou{false};
    // The other user takes a number in a save of its own that commits a moment later.
    std::thread outro([&] {
        try {
            zel::db::Connection c(QStringLiteral("outro_usuario"));
            c.setParams(params);
            c.open();
            c.beginTransaction();
            doOutro = DMManutencaoFiscal().ProximoContadorParametro("PNF_NUMERO_CODIGO_ATUAL", c);
            tomou = true;
            QThread::msleep(400);
            c.commit();
            c.close();
        } catch (const std::exception&) {
            tomou = true;
        }
    });
    while (!tomou)
        QThread::msleep(5);
    DataSet& n = notaNova();
    const bool ok = grava();
    outro.join();
    EXPECT_EQ(doOutro.load(), 42);
    ASSERT_TRUE(ok) << dialogs.lastText().toStdString();
    EXPECT_EQ(n.field("NFE_NNF").asString().trimmed(), "000000043");
    EXPECT_EQ(contador(), 43);
}

// A number typed by hand equal to the counter's next one: the counter skips it later, and a
// number another note of the company holds (typed again, leading zeros or not) is refused with
// nothing stored.
TEST_F(GravacaoNotaTest, ANumberTypedByHandIsNeverHandedOutAgain)
{
    DataSet& n = notaNova();
    n.setValue("NFE_NNF", "000000042");
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    EXPECT_EQ(contador(), 41);
    n.cancel();

    DataSet& m = notaNova();
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    EXPECT_EQ(m.field("NFE_NNF").asString().trimmed(), "000000043");
    EXPECT_EQ(contador(), 43);
    m.cancel();

    const struct {
        const char* digitado;
        const char* numero;   // as the refusal names it
    } repetidos[] = {{"43", "000000043"}, {"000000042", "000000042"}};
    for (const auto& r : repetidos) {
        dialogs.clear();
        DataSet& o = notaNova();
        o.setValue("NFE_NNF", r.digitado);
        EXPECT_FALSE(grava());
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Já existe uma Nota Fiscal do modelo 55, série 2, com o número %1. Favor verificar.")
                      .arg(QLatin1String(r.numero)));
        EXPECT_EQ(notas(), 2);
        o.cancel();
    }
    EXPECT_EQ(contador(), 43);
}

// The schema keeps model, series and number unique per numbering, whoever writes the row: the
// company's own notes (entry and exit alike) share one; each supplier's notes have their own; a
// note without a number yet holds none.
TEST_F(GravacaoNotaTest, ModelSeriesAndNumberAreUniquePerNumbering)
{
    struct Caso {
        const char* modelo;
        const char* serie;
        const char* numero;
        int tipo;
        int participante;
        bool aceita;
    } casos[] = {
        {"55", "1", "000000100", 1, 11, true},
        {"55", "001", "100", 0, 12, false},   // the company's again: an entry note, other zeros
        {"55", "2", "100", 1, 11, true},      // another series
        {"65", "1", "100", 1, 11, true},      // another model
        {"55", "1", "100", 2, 11, true},      // a supplier's note: the supplier's numbering
        {"55", "1", "0100", 2, 11, false},    // the same supplier's again
        {"55", "1", "100", 2, 12, true},      // another supplier
        {"55", "1", "", 1, 11, true},         // no number yet, as many as there are
        {"55", "1", "", 1, 11, true},
        // Marks typed around the digits make no other number: the number is its digits up to a "/".
        {"55", "1", "000.000.100", 1, 11, false},
        {"55", "1", "+000000100", 0, 11, false},
        {"55", "1", "000000100.", 1, 12, false},
        {"55", "1", "1.234", 2, 13, true},
        {"55", "1", "1234-", 2, 13, false},
        {"55", "1", "1 234", 2, 13, false},
        {"55", "1", "1234/1", 2, 13, false},
        {"55", "1", "12341", 2, 13, true},
        {"55", "1", "...", 1, 11, true},      // no digit: no number yet
    };
    int id = 100;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3 tipo %4 participante %5")
                         .arg(c.modelo, c.serie, c.numero)
                         .arg(c.tipo)
                         .arg(c.participante)
                         .toStdString());
        bool gravou = true;
        try {
            exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_MOD, NFE_SERIE, NFE_NNF, NFE_TPNF, NFE_PRT_ID, NFE_STATUS) "
                 "VALUES (:ID, :M, :S, :N, :T, :P, 'A')",
                 {{"ID", ++id}, {"M", c.modelo}, {"S", c.serie}, {"N", c.numero}, {"T", c.tipo}, {"P", c.participante}});
        } catch (const zel::db::DbError& e) {
            gravou = false;
            EXPECT_EQ(e.code(), 1062) << e.what();
        }
        EXPECT_EQ(gravou, c.aceita);
    }
    // A number changed into one in use is refused as well.
    EXPECT_THROW(exec("UPDATE NOTA_FISCAL SET NFE_NNF = '100', NFE_SERIE = '1', NFE_MOD = '55' WHERE NFE_ID = 103"),
                 zel::db::DbError);
}

// A note number is 1 to 999999999 and a series 0 to 999: a note 0 ("0", "000", "0/42") and a
// series that is not plainly digits ("A", ".2", "2.0", "0x2") are refused with nothing stored; a
// series typed in other digits ("２") is that number, so supplier note 1234 typed again under it is
// the same note.
TEST_F(GravacaoNotaTest, NumberZeroAndSeriesThatAreNoNumberAreRefused)
{
    const QString numeroInvalido = "O número da Nota Fiscal deve estar entre 1 e 999999999. Favor verificar.";
    const QString serieInvalida = "A série da Nota Fiscal deve ser um número de 0 a 999. Favor verificar.";
    const struct {
        int tipo;
        const char* numero;
        const char* serie;
        QString aviso;
    } recusas[] = {
        {2, "0", "2", numeroInvalido},    {2, "000", "2", numeroInvalido}, {2, "0/42", "2", numeroInvalido},
        {1, "000.000.000", "2", numeroInvalido},
        {2, "1234", ".2", serieInvalida}, {2, "1234", "A", serieInvalida},
        // Not plainly digits: refused, never cut to the digits before the mark.
        {2, "1234", "2.0", serieInvalida}, {2, "1234", "2/1", serieInvalida}, {2, "1234", "0x2", serieInvalida},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(QString::fromUtf8(r.numero), QString::fromUtf8(r.serie)).toStdString());
        dialogs.clear();
        DataSet& n = notaNova();
        n.setValue("NFE_TPNF", r.tipo);
        n.setValue("NFE_NNF", r.numero);
        n.setValue("NFE_SERIE", QString::fromUtf8(r.serie));
        EXPECT_FALSE(grava());
        EXPECT_EQ(dialogs.texts(), QStringList{r.aviso});
        EXPECT_EQ(notas(), 0);
        n.cancel();
    }
    EXPECT_EQ(contador(), 41);

    DataSet& f = notaNova();
    f.setValue("NFE_TPNF", 2);
    f.setValue("NFE_NNF", "1234");
    f.setValue("NFE_SERIE", QString::fromUtf8("２"));
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT NFE_SERIE FROM NOTA_FISCAL").toString().trimmed(), "2");
    f.cancel();
    for (const char* serie : {"2", "02", " 2 ", "０２"}) {
        SCOPED_TRACE(serie);
        dialogs.clear();
        DataSet& o = notaNova();
        o.setValue("NFE_TPNF", 2);
        o.setValue("NFE_NNF", "1234");
        o.setValue("NFE_SERIE", QString::fromUtf8(serie));
        EXPECT_FALSE(grava());
        EXPECT_TRUE(dialogs.lastText().startsWith("Já existe uma Nota Fiscal do modelo 55, série ")) << dialogs.lastText().toStdString();
        EXPECT_EQ(notas(), 1);
        o.cancel();
    }
}

// A number typed by hand is its digits, plain or grouped as the DANFE prints them: "000.000.042"
// and "42" are note 42 of the company, stored as 000000042 and keyed so; a supplier's note typed
// again as "1.234" is the same note 1234 and refused with nothing stored. A number that is not
// plainly digits ("+000000042", "1234-", "1 234", "1234/1", "0x2", marks alone) is refused.
TEST_F(GravacaoNotaTest, NumbersTypedWithMarksAreTheirDigits)
{
    DataSet& n = notaNova();
    n.setValue("NFE_NNF", "000.000.042");
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL").toString().trimmed(), "000000042");
    EXPECT_EQ(scalar("SELECT SUBSTRING(NFE_CHAVE, 26, 9) FROM NOTA_FISCAL").toString(), "000000042");
    n.cancel();
    const struct {
        const char* digitado;
        int tipo;
        const char* numero;   // as the refusal names it
    } repetidos[] = {
        {"42", 0, "000000042"},
        {"1.234", 2, "000001234"},
    };
    DataSet& f = notaNova();
    f.setValue("NFE_TPNF", 2);
    f.setValue("NFE_NNF", "1234");
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    f.cancel();
    for (const auto& r : repetidos) {
        SCOPED_TRACE(r.digitado);
        dialogs.clear();
        DataSet& o = notaNova();
        o.setValue("NFE_TPNF", r.tipo);
        o.setValue("NFE_NNF", r.digitado);
        EXPECT_FALSE(grava());
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Já existe uma Nota Fiscal do modelo 55, série 2, com o número %1. Favor verificar.")
                      .arg(QLatin1String(r.numero)));
        EXPECT_EQ(notas(), 2);
        o.cancel();
    }
    EXPECT_EQ(contador(), 41);
    for (const char* digitado : {"+000000042", "000000042.", "1234-", "1 234", "1234/1", "0x2", "./-"}) {
        SCOPED_TRACE(digitado);
        dialogs.clear();
        DataSet& v = notaNova();
        v.setValue("NFE_TPNF", 2);
        v.setValue("NFE_NNF", digitado);
        EXPECT_FALSE(grava());
        EXPECT_EQ(dialogs.texts(), QStringList{"O número da Nota Fiscal deve estar entre 1 e 999999999. Favor verificar."});
        EXPECT_EQ(notas(), 2);
        v.cancel();
    }
}

// A number typed by hand is kept with nine digits, as the numbers the program gives: stored so,
// the notes' list (newest number first) puts 12345 above 5000 and 000000777 below 1234, the
// typed and the given alike, rather than by their first digit.
TEST_F(GravacaoNotaTest, ATypedNumberIsKeptPaddedAndTheListSortsByNumber)
{
    const struct {
        int tipo;
        const char* digitado;   // null: the counter's next
        const char* guardado;
    } notasDigitadas[] = {
        {1, "5000", "000005000"},     {1, "12345", "000012345"}, {1, "000000777", "000000777"},
        {2, "1234", "000001234"},     {1, nullptr, "000000042"}, {2, "0000000000099", "000000099"},
    };
    for (const auto& k : notasDigitadas) {
        SCOPED_TRACE(k.guardado);
        DataSet& n = notaNova();
        n.setValue("NFE_TPNF", k.tipo);
        if (k.digitado)
            n.setValue("NFE_NNF", k.digitado);
        ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
        EXPECT_EQ(scalar("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :ID", {{"ID", n.value("NFE_ID")}})
                      .toString()
                      .trimmed(),
                  QLatin1String(k.guardado));
        n.cancel();
    }
    TDMPesquisaFiscal& lista = DMPesquisaFiscal();
    lista.CarregarNotaFiscal(QString(), {});
    QStringList ordem;
    for (int i = 0; i < lista.cdsNotaFiscal->recordCount(); ++i)
        ordem << lista.cdsNotaFiscal->valueAt(i, "NFE_NNF").toString().trimmed();
    EXPECT_EQ(ordem, (QStringList{"000012345", "000005000", "000001234", "000000777", "000000099", "000000042"}));
}

// Another user's save holds the numbering row and does not end: this save is refused with the
// plain message, with no number, id or row taken; once the row is free the same save goes through.
// The waits are cut short here; the clerk's (a few seconds a try, not the server's 50) are the
// unit's own test.
TEST_F(GravacaoNotaTest, ARowAnotherUserHoldsRefusesTheSaveSoonWithNothingStored)
{
    zeltest::EsperaCurtaPorLinhaPresa esperaCurta;
    zel::db::Connection outra(QStringLiteral("balconista_parada"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    outra.beginTransaction();
    zel::db::Query::execute("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_CODIGO_ATUAL = PNF_NUMERO_CODIGO_ATUAL", {}, outra);
    const auto ids = [] {
        return scalar("SELECT COALESCE(MAX(VALOR), 0) FROM IDENTIFICADOR WHERE ID = 'GEN_NOTA_FISCAL_ID'").toInt();
    };
    const int idsAntes = ids();
    DataSet& n = notaNova();
    QElapsedTimer relogio;
    relogio.start();
    const bool ok = grava(true);
    const qint64 decorrido = relogio.elapsed();
    outra.rollback();
    outra.close();
    EXPECT_FALSE(ok);
    RecordProperty("ms_ate_a_mensagem", int(decorrido)); // reported, not asserted: the unit's tries are
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("Os dados estão sendo alterados por outro usuário e a gravação não pôde ser "
                                            "concluída; nada foi gravado. Tente novamente em instantes."))
        << dialogs.lastText().toStdString();
    EXPECT_EQ(contador(), 41);
    EXPECT_EQ(notas(), 0);
    EXPECT_EQ(ids(), idsAntes);
    EXPECT_TRUE(n.editing());
    EXPECT_TRUE(n.field("NFE_ID").isNull());
    EXPECT_TRUE(n.field("NFE_NNF").asString().trimmed().isEmpty());

    dialogs.clear();
    ASSERT_TRUE(grava()) << dialogs.lastText().toStdString();
    EXPECT_EQ(n.field("NFE_NNF").asString().trimmed(), "000000042");
    EXPECT_EQ(notas(), 1);
}
