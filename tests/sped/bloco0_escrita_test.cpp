// Block 0 written line by line: field formats, date gates, counters, checks and write events.
#include "sped/efd/efd_bloco_0.h"

#include <gtest/gtest.h>

namespace {

class Bloco0Escrita : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Delimitador = QStringLiteral("|");
        b.TrimString = true;
        b.CurMascara = QStringLiteral("#0.00");
        b.OnError = [this](const QString& m) { erros << m; };
        periodo(QDate(2026, 3, 1));
        TRegistro0000& r = *b.Registro0000New();
        r.COD_VER = vlVersao110;
        r.NOME = QStringLiteral("Zelmora Ind. Ltda");
        r.CNPJ = QStringLiteral("11111111000191");
        r.UF = QStringLiteral("SP");
        r.IE = QStringLiteral("244100011018");
        r.COD_MUN = 3509502;
    }

    void periodo(const QDate& inicio)
    {
        b.DT_INI = inicio;
        b.DT_FIN = inicio.addMonths(1).addDays(-1);
        b.PeriodoDefinido();
    }

    // The block as the writer component writes it.
    QStringList escreve()
    {
        b.Conteudo.clear();
        b.ZeraQtdLinhas();
        b.WriteAbertura();
        b.WriteEncerramento();
        return b.Conteudo;
    }

    QStringList linhas(const QString& reg)
    {
        QStringList l;
        for (const QString& s : b.Conteudo)
            if (s.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                l << s;
        return l;
    }

    TBloco_0 b;
    QStringList erros;
};

} // namespace

TEST_F(Bloco0Escrita, SemDadosEscreveSoAberturaEEncerramento)
{
    b.Registro0190New()->UNID = QStringLiteral("UN");
    b.Registro0150New()->COD_PART = QStringLiteral("1");
    const QStringList l = escreve();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "|0000|011|0|01032026|31032026|Zelmora Ind. Ltda|11111111000191||SP|244100011018|3509502|||A|0|");
    EXPECT_EQ(l[1], "|0001|1|");
    EXPECT_EQ(l[2], "|0990|3|");
    EXPECT_EQ(b.QtdLinhas(), 3);
    EXPECT_EQ(b.Registro0150Count(), 0);
    EXPECT_EQ(b.Registro0190Count(), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
}

TEST_F(Bloco0Escrita, ComDadosContaCadaLinhaECadaRegistro)
{
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0005New()->CEP = QStringLiteral("13010100");
    b.Registro0100New()->NOME = QStringLiteral("Ana");
    for (const char* u : {"UN", "CX"})
        b.Registro0190New()->UNID = QLatin1String(u);
    TRegistro0200& item = *b.Registro0200New();
    item.COD_ITEM = QStringLiteral("1");
    item.ALIQ_ICMS = 18;
    TRegistro0220& f = *b.Registro0220New();
    f.UNID_CONV = QStringLiteral("CX");
    f.FAT_CONV = 12;
    const QStringList l = escreve();
    // 0000, 0001, 0005, 0100, two 0190, 0200, 0220, 0990.
    EXPECT_EQ(l.size(), 9);
    EXPECT_EQ(b.QtdLinhas(), 9);
    EXPECT_EQ(l.last(), "|0990|9|");
    EXPECT_EQ(b.ContagemRegistro("0005"), 1);
    EXPECT_EQ(b.ContagemRegistro("0190"), 2);
    EXPECT_EQ(b.ContagemRegistro("0200"), 1);
    EXPECT_EQ(b.ContagemRegistro("0220"), 1);
    EXPECT_EQ(b.ContagemRegistro("0150"), 0);
    EXPECT_EQ(b.ContagemRegistro("C100"), 0);
    EXPECT_EQ(linhas("0220"), QStringList{"|0220|CX|12,000000|"});
    // ALIQ_ICMS through the writer's mask; the CEST field from 2017 on (empty here).
    EXPECT_EQ(linhas("0200"), QStringList{"|0200|1|||||00|||||18,00||"});
}

TEST_F(Bloco0Escrita, MunicipioDoParticipanteConformeOPais)
{
    b.Registro0001New()->IND_MOV = imComDados;
    struct {
        const char* pais;
        int municipio;
        const char* campo;
    } casos[] = {{"1058", 3550308, "3550308"}, {"01058", 3550308, "3550308"}, {"1058", 350, "0000350"},
                 {"105", 3550308, ""},         {"", 3550308, ""}};
    for (const auto& c : casos) {
        TRegistro0150& r = *b.Registro0150New();
        r.COD_PART = QLatin1String(c.pais);
        r.NOME = QStringLiteral("P");
        r.ENDERECO = QStringLiteral("Rua");
        r.COD_PAIS = QLatin1String(c.pais);
        r.COD_MUN = c.municipio;
    }
    escreve();
    const QStringList l = linhas("0150");
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].split('|').at(8), QLatin1String(casos[i].campo));
    }
    EXPECT_EQ(b.Registro0150Count(), 5);
}

// A name of separators, line breaks and tabs alone is blank in the field, which the layout
// requires: reported with the party's code and document; the line is still written.
TEST_F(Bloco0Escrita, NomeDoParticipanteSoDeSeparadoresEhObrigatorio)
{
    b.Registro0001New()->IND_MOV = imComDados;
    const struct {
        const char* codigo;
        const char* nome;
        bool falta;
    } casos[] = {{"1", "|", true},      {"2", "|\r\n|", true}, {"3", "\t | ", true}, {"4", "", true},
                 {"5", "A|B", false}, {"6", " Ana ", false}};
    for (const auto& c : casos) {
        TRegistro0150& r = *b.Registro0150New();
        r.COD_PART = QLatin1String(c.codigo);
        r.NOME = QLatin1String(c.nome);
        r.CNPJ = QStringLiteral("11222333000181");
        r.ENDERECO = QStringLiteral("Rua");
        r.COD_PAIS = QStringLiteral("1058");
        r.COD_MUN = 3550308;
    }
    escreve();
    const QStringList l = linhas("0150");
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(casos[i].codigo);
        const QString msg = QStringLiteral("(0-0150) O nome do participante de código \"%1\" com CPF/CNPJ 11222333000181 "
                                           "é obrigatório!")
                                .arg(QLatin1String(casos[i].codigo));
        EXPECT_EQ(erros.contains(msg), casos[i].falta) << erros.join('\n').toStdString();
        EXPECT_EQ(l[i].split('|').at(3).trimmed().isEmpty(), casos[i].falta) << l[i].toStdString();
    }
    EXPECT_EQ(l[4].split('|').at(3), "A B");
}

TEST_F(Bloco0Escrita, LocalizaParticipantePorCnpjCpfOuCodigo)
{
    TRegistro0150& a = *b.Registro0150New();
    a.COD_PART = QStringLiteral("12345678901234");  // a code as long as a CNPJ
    TRegistro0150& c = *b.Registro0150New();
    c.COD_PART = QStringLiteral("7");
    c.CNPJ = QStringLiteral("11222333000181");
    c.CPF = QStringLiteral("52998224725");
    const auto& l = b.Registro0001()->Registro0150();
    EXPECT_FALSE(l.LocalizaRegistro("12345678901234"));
    EXPECT_TRUE(l.LocalizaRegistro("11222333000181"));
    EXPECT_TRUE(l.LocalizaRegistro("52998224725"));
    EXPECT_TRUE(l.LocalizaRegistro("7"));
    EXPECT_FALSE(l.LocalizaRegistro("8"));
}

TEST_F(Bloco0Escrita, CepEmOitoCaracteres)
{
    b.Registro0001New()->IND_MOV = imComDados;
    struct {
        const char* cep;
        const char* escrito;
    } casos[] = {{"", "00000000"}, {"1234567", "01234567"}, {"123456789", "12345678"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cep);
        b.Registro0005New()->CEP = QLatin1String(c.cep);
        b.Registro0100New()->CEP = QLatin1String(c.cep);
        escreve();
        EXPECT_EQ(linhas("0005").value(0).split('|').at(3), QLatin1String(c.escrito));
        EXPECT_EQ(linhas("0100").value(0).split('|').at(6), QLatin1String(c.escrito));
    }
}

TEST_F(Bloco0Escrita, GeneroPreenchidoComZeroEGuardado)
{
    b.Registro0001New()->IND_MOV = imComDados;
    TRegistro0200& r = *b.Registro0200New();
    r.COD_ITEM = QStringLiteral("1");
    r.COD_GEN = QStringLiteral("7");
    TRegistro0200& s = *b.Registro0200New();
    s.COD_ITEM = QStringLiteral("2");
    s.COD_GEN = QStringLiteral("150");
    s.COD_BARRA = QStringLiteral("789");
    s.DESCR_ITEM = QStringLiteral("Porca");
    escreve();
    EXPECT_EQ(r.COD_GEN, "07");
    EXPECT_EQ(linhas("0200").value(0).split('|').at(10), "07");
    EXPECT_EQ(erros.filter("(0-0200)"),
              QStringList{"(0-0200) O código do gênero \"150\" digitado é inválido! Produto 789 Porca"});
}

TEST_F(Bloco0Escrita, CampoCestSoDesde2017)
{
    b.Registro0001New()->IND_MOV = imComDados;
    TRegistro0200& r = *b.Registro0200New();
    r.COD_ITEM = QStringLiteral("1");
    r.CEST = QStringLiteral("0100100");
    periodo(QDate(2016, 12, 1));
    escreve();
    EXPECT_EQ(linhas("0200"), QStringList{"|0200|1|||||00||||||"});
    periodo(QDate(2017, 1, 1));
    escreve();
    EXPECT_EQ(linhas("0200"), QStringList{"|0200|1|||||00||||||0100100|"});
}

TEST_F(Bloco0Escrita, RegistrosQueSoExistemAPartirDeUmaData)
{
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0200New()->COD_ITEM = QStringLiteral("1");
    TRegistro0210& c = *b.Registro0210New();
    c.COD_ITEM_COMP = QStringLiteral("2");
    c.QTD_COMP = 1.5;
    c.PERDA = 2;
    TRegistro0300& bem = *b.Registro0300New();
    bem.COD_IND_BEM = QStringLiteral("B1");
    b.Registro0305New()->COD_CCUS = QStringLiteral("CC");  // FUNC empty: no 0305 line
    TRegistro0500& conta = *b.Registro0500New();
    conta.COD_NAT_CC = QStringLiteral("1");
    conta.IND_CTA = QStringLiteral("A");
    b.Registro0600New()->COD_CCUS = QStringLiteral("CC");

    periodo(QDate(2014, 12, 1));
    escreve();
    EXPECT_TRUE(linhas("0210").isEmpty());
    EXPECT_EQ(b.Registro0210Count(), 0);
    EXPECT_EQ(linhas("0300").size(), 1);
    EXPECT_TRUE(linhas("0305").isEmpty());
    EXPECT_EQ(b.Registro0300Count(), 1);
    EXPECT_EQ(b.Registro0305Count(), 0);
    EXPECT_EQ(linhas("0500"), QStringList{"|0500||01|A||||"});

    b.LimpaRegistros();
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0200New()->COD_ITEM = QStringLiteral("1");
    TRegistro0210& c2 = *b.Registro0210New();
    c2.COD_ITEM_COMP = QStringLiteral("2");
    c2.QTD_COMP = 1.5;
    c2.PERDA = 2;
    b.Registro0300New()->COD_IND_BEM = QStringLiteral("B1");
    b.Registro0500New()->COD_NAT_CC = QStringLiteral("01");
    b.Registro0600New()->COD_CCUS = QStringLiteral("CC");
    periodo(QDate(2015, 1, 1));
    escreve();
    EXPECT_EQ(linhas("0210"), QStringList{"|0210|2|1,500000|2,0000|"});
    EXPECT_EQ(b.Registro0210Count(), 1);

    b.LimpaRegistros();
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0300New()->COD_IND_BEM = QStringLiteral("B1");
    b.Registro0500New()->COD_NAT_CC = QStringLiteral("01");
    b.Registro0600New()->COD_CCUS = QStringLiteral("CC");
    periodo(QDate(2010, 6, 1));
    escreve();
    EXPECT_TRUE(linhas("0300").isEmpty());
    EXPECT_TRUE(linhas("0500").isEmpty());
    EXPECT_EQ(b.Registro0300Count(), 0);
    EXPECT_EQ(b.Registro0500Count(), 0);
    EXPECT_EQ(linhas("0600").size(), 1);
    EXPECT_EQ(b.Registro0600Count(), 1);
}

TEST_F(Bloco0Escrita, ChecagensInformamEContinuam)
{
    TRegistro0000& r = *b.Registro0000New();
    r.CNPJ = QStringLiteral("11111111000100");
    r.UF = QStringLiteral("XX");
    r.COD_MUN = 0;
    b.Registro0001New()->IND_MOV = imComDados;
    TRegistro0500& c = *b.Registro0500New();
    c.COD_NAT_CC = QStringLiteral("06");
    c.IND_CTA = QStringLiteral("X");
    TRegistro0150& p = *b.Registro0150New();
    p.COD_PART = QStringLiteral("9");
    p.COD_PAIS = QStringLiteral("1058");
    TRegistro0175& alt = *b.Registro0175New();
    alt.DT_ALT = QDate(2026, 4, 1);
    escreve();
    EXPECT_EQ(linhas("0500"), QStringList{"|0500||06|X||||"});
    EXPECT_EQ(linhas("0175").size(), 1);
    EXPECT_TRUE(erros.contains("(0-0000) ENTIDADE: O CNPJ \"11111111000100\" digitado é inválido!"));
    EXPECT_TRUE(erros.contains("(0-0000) ENTIDADE: A UF \"XX\" digitada é inválido!"));
    EXPECT_TRUE(erros.contains("(0-0000) ENTIDADE: O código do município \"0\" digitado é inválido!"));
    EXPECT_TRUE(erros.contains("(0-0100) CONTADOR: O nome do contabilista/escritório é obrigatório!"));
    EXPECT_TRUE(erros.contains("(0-0150) O nome do participante de código \"9\" com CPF/CNPJ  é obrigatório!"));
    EXPECT_TRUE(erros.contains("(0-150) O Endereço do participante \"9 -  - CPF/CNPJ \" é obrigatório!"));
    EXPECT_EQ(erros.filter("(0-0175)").value(0).toStdString(),
              "(0-0175) ALTERAÇÃO NO CADASTRO DE CLIENTES/FORNECEDORES: A data da alteração deve estar no "
              "intervalo de: 01/03/2026 a 31/03/2026!");
    EXPECT_TRUE(erros.contains("(0-0500) O código da natureza da conta/grupo de contas \"06\" digitado é inválido!"));
    EXPECT_TRUE(erros.contains("(0-0500) O indicador \"X\" do tipo de conta, deve ser informado  S ou A!"));
}

TEST_F(Bloco0Escrita, FilhoSemPaiRecusado)
{
    struct {
        std::function<void()> cria;
        const char* mensagem;
    } casos[] = {
        {[this] { b.Registro0175New(); }, "O registro 0175 deve ser filho do registro 0150, e não existe nenhum 0150 pai!"},
        {[this] { b.Registro0205New(); }, "O registro 0205 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"},
        {[this] { b.Registro0206New(); }, "O registro 0206 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"},
        {[this] { b.Registro0210New(); }, "O registro 0210 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"},
        {[this] { b.Registro0220New(); }, "O registro 0220 deve ser filho do registro 0200, e não existe nenhum 0200 pai!"},
    };
    for (const auto& c : casos) {
        try {
            c.cria();
            ADD_FAILURE() << c.mensagem;
        } catch (const EVorqSPEDFiscalException& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_THROW(b.Registro0305New(), std::out_of_range);
}

TEST_F(Bloco0Escrita, EventosDeEscritaAcrescentamLinhasNaoContadas)
{
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0200New()->COD_ITEM = QStringLiteral("1");
    b.Registro0200New()->COD_ITEM = QStringLiteral("2");
    b.OnBeforeWriteRegistro0990 = [](QString& l) { l = QStringLiteral("|X990|antes"); };
    b.OnBeforeWriteRegistro0200 = [](QString& l) { l = QStringLiteral("|X200|antes"); };
    b.OnAfterWriteRegistro0600 = [](QString& l) { l = QStringLiteral("|X600|depois"); };
    // The handler empties the second item's line: not written, so not counted either.
    b.OnWriteRegistro0200 = [](QString& l) {
        if (l.startsWith(QLatin1String("|0200|2|")))
            l.clear();
        else
            l += QStringLiteral("|mais");
    };
    const QStringList l = escreve();
    EXPECT_EQ(linhas("X200"), QStringList{"|X200|antes|"});
    EXPECT_EQ(linhas("0200"), QStringList{"|0200|1|||||00|||||||mais|"});
    EXPECT_EQ(linhas("X600"), QStringList{"|X600|depois|"});
    EXPECT_EQ(l.value(l.size() - 2), "|X990|antes|");
    // 0000, 0001, 0005, 0100, the 0200 written and 0990: the handlers' lines count nowhere.
    EXPECT_EQ(l.last(), "|0990|6|");
    EXPECT_EQ(b.Registro0200Count(), 1);
}

TEST_F(Bloco0Escrita, LimpaRegistrosRecriaTudoVazioComOPeriodo)
{
    b.Registro0001New()->IND_MOV = imComDados;
    b.Registro0150New();
    escreve();
    b.LimpaRegistros();
    EXPECT_EQ(b.Registro0001()->IND_MOV, imSemDados);
    EXPECT_EQ(b.Registro0001()->Registro0150().Count(), 0);
    EXPECT_TRUE(b.Registro0000()->NOME.isEmpty());
    EXPECT_EQ(b.Registro0000()->DT_INI, QDate(2026, 3, 1));
    EXPECT_EQ(b.Registro0150Count(), 0);
    EXPECT_EQ(b.QtdLinhas(), 0);
    EXPECT_TRUE(b.Conteudo.isEmpty());
}
