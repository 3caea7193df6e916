// The note list's filter statement and the checks "Integração NF-e" runs before the console.
#include "fiscal/forms/lista_nota_fiscal.h"

#include <gtest/gtest.h>

using namespace zel::fiscal;

TEST(ListaNotaFiscalFiltro, BuildsOnlyTheConditionsOfTheGroupsWithSomethingChosen)
{
    struct Caso {
        const char* nome;
        FiltroNotaFiscal f;
        QStringList contem, naoContem;
    };
    FiltroNotaFiscal abertaCancelada;
    abertaCancelada.Aberta = abertaCancelada.Cancelada = true;
    FiltroNotaFiscal saidaEntrada;
    saidaEntrada.Saida = saidaEntrada.Entrada = true;
    FiltroNotaFiscal nada;
    FiltroNotaFiscal contingencia;
    contingencia.Periodo = 3;
    contingencia.De = QDate(2026, 1, 1);
    contingencia.Ate = QDate(2026, 1, 31);
    const Caso casos[] = {
        {"status", abertaCancelada, {"NFE_STATUS in('A','C')"}, {"NFE_TPNF in", "BETWEEN"}},
        {"tipos", saidaEntrada, {"NFE_TPNF in(0,1)"}, {"NFE_STATUS"}},
        {"nada marcado", nada, {}, {"NFE_STATUS", "NFE_TPNF", "BETWEEN", "NFE_NNF", "NFE_PRT_ID"}},
        {"contingência", contingencia, {"AND (NFE_DHCONT BETWEEN :DE AND :ATE)"}, {"NFE_DEMI"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QVariantMap p;
        const QString sql = CondicaoFiltroNotaFiscal(c.f, p);
        for (const QString& t : c.contem)
            EXPECT_TRUE(sql.contains(t)) << sql.toStdString();
        for (const QString& t : c.naoContem)
            EXPECT_FALSE(sql.contains(t)) << sql.toStdString();
    }
}

TEST(ListaNotaFiscalFiltro, TypedNumberAndParticipantAreBoundNeverWrittenIntoTheStatement)
{
    FiltroNotaFiscal f;
    f.Numero = QStringLiteral("000000123' OR '1'='1");
    f.CodigoParticipante = 10;
    f.Periodo = 1;
    f.De = QDate(2026, 3, 1);
    f.Ate = QDate(2026, 3, 31);
    QVariantMap p;
    const QString sql = CondicaoFiltroNotaFiscal(f, p);
    EXPECT_FALSE(sql.contains(QStringLiteral("000000123")));
    EXPECT_EQ(p.value("NFE_NNF").toString(), f.Numero);
    EXPECT_EQ(p.value("NFE_PRT_ID").toInt(), 10);
    EXPECT_EQ(p.value("DE").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(p.value("ATE").toDate(), QDate(2026, 3, 31));
    // Order of the conditions as the panel reads them.
    EXPECT_LT(sql.indexOf("NFE_NNF"), sql.indexOf("NFE_PRT_ID"));
    EXPECT_LT(sql.indexOf("NFE_PRT_ID"), sql.indexOf("NFE_DEMI BETWEEN"));
}

namespace {

// Every database check passes unless a case says otherwise.
struct Consultas {
    bool operacaoValida = true, cfopValido = true, itens = true, serieSCAN = true, importacaoSemDI = false;
    int referencias = 1;
    ConsultasIntegracao montar() const
    {
        ConsultasIntegracao c;
        c.IdentificacaoOperacaoNFeValida = [this](int, int) { return operacaoValida; };
        c.IdentificacaoOperacaoCFOP = [this](int, int) { return cfopValido; };
        c.PossuiItensNFe = [this](int) { return itens; };
        c.PossuiSerieSCANValida = [this](const QString&) { return serieSCAN; };
        c.QuantidadeReferencias = [this](int) { return referencias; };
        c.PossuiItemImportacaoSemDI = [this](int) { return importacaoSemDI; };
        return c;
    }
};

const QDateTime kAgora(QDate(2026, 6, 15), QTime(14, 30));

QVariantMap notaNormal()
{
    return {{"NFE_ID", 1},         {"PRT_ID", 10},          {"NFE_IDDEST", 1},       {"NFE_STATUS", "A"},
            {"NFE_TIPO_CADASTRO", "M"}, {"NFE_TPNF_INT", 1}, {"NFE_TPEMIS", 1},     {"NFE_SERIE", "1"},
            {"NFE_DEMI", QDate(2026, 6, 10)}, {"NFE_DSAIENT", QVariant()}, {"NFE_FINNFE", 1},
            {"NFE_DHCONT", QVariant()}, {"NFE_XJUST", QVariant()}};
}

} // namespace

TEST(IntegracaoNFe, EmissionDateThirtyDaysAgoPassesThirtyOneFails)
{
    Consultas c;
    auto nota = notaNormal();
    nota["NFE_DEMI"] = kAgora.date().addDays(-30);
    EXPECT_EQ(VerificarIntegracaoNFe(nota, kAgora, c.montar()), QString());
    nota["NFE_DEMI"] = kAgora.date().addDays(-31);
    EXPECT_EQ(VerificarIntegracaoNFe(nota, kAgora, c.montar()),
              QStringLiteral("A data de emissão está menor que 30 dias atrás.\rFavor verificar."));
    // Contingency types 2 to 5 are not held to the thirty days.
    nota["NFE_TPEMIS"] = 3;
    EXPECT_EQ(VerificarIntegracaoNFe(nota, kAgora, c.montar()), QString());
}

TEST(IntegracaoNFe, EachCheckRefusesWithItsWarningInTheOrderOfTheList)
{
    struct Caso {
        const char* nome;
        std::function<void(QVariantMap&, Consultas&)> preparar;
        QString aviso;
    };
    const Caso casos[] = {
        {"operação", [](QVariantMap&, Consultas& c) { c.operacaoValida = false; c.itens = false; },
         "A Identificação da Operação (Interna, Interestadual, Externa) está selecionada incorretamente.\rFavor verificar."},
        {"cfop", [](QVariantMap&, Consultas& c) { c.cfopValido = false; c.itens = false; },
         "A Identificação da Operação não corresponde aos CFOP's utilizados.\rFavor verificar."},
        {"sem itens", [](QVariantMap&, Consultas& c) { c.itens = false; }, "A Nota Fiscal não possui itens.\rFavor verificar."},
        {"série SCAN", [](QVariantMap& n, Consultas& c) { n["NFE_TPEMIS"] = 3; c.serieSCAN = false; },
         "A série da Nota Fiscal não está em um intervalo permitido (900 a 999).\rFavor verificar."},
        {"saída adiante", [](QVariantMap& n, Consultas&) { n["NFE_DSAIENT"] = kAgora.addDays(32); },
         "Data de Entrada/Saída posterior ao permitido. A data de saída está maior que 30 dias posteriores.\rFavor verificar."},
        {"saída atrás", [](QVariantMap& n, Consultas&) { n["NFE_DSAIENT"] = kAgora.addDays(-40); n["NFE_DEMI"] = kAgora.date(); },
         "Data de Entrada/Saída anterior ao permitido.\rA data de saída está menor que 30 dias atrás.\rFavor verificar."},
        {"saída antes da emissão", [](QVariantMap& n, Consultas&) { n["NFE_DSAIENT"] = QDateTime(QDate(2026, 6, 9), QTime(8, 0)); },
         "Data de Saída menor que a Data de Emissão.\rFavor verificar."},
        {"off-line", [](QVariantMap& n, Consultas&) { n["NFE_TPEMIS"] = 9; },
         "NF-e com contingência off-line.\rÉ necessário utilizar NFC-e para selecionar essa opção.Favor verificar."},
        {"complementar sem referência", [](QVariantMap& n, Consultas& c) { n["NFE_FINNFE"] = 2; c.referencias = 0; },
         "NF-e complementar não possui NF referenciada.\rFavor verificar."},
        {"complementar com duas", [](QVariantMap& n, Consultas& c) { n["NFE_FINNFE"] = 2; c.referencias = 2; },
         "NNF-e complementar possui mais de uma NF referenciada.\rFavor verificar."},
        {"devolução sem referência", [](QVariantMap& n, Consultas& c) { n["NFE_FINNFE"] = 4; c.referencias = 0; },
         "NF-e de devolução não possui documento fiscal referenciado.\rFavor verificar."},
        {"devolução com duas", [](QVariantMap& n, Consultas& c) { n["NFE_FINNFE"] = 4; c.referencias = 3; },
         "NF-e de devolução com mais de um documento fiscal referenciado.\rFavor verificar."},
        {"justificativa em emissão normal", [](QVariantMap& n, Consultas&) { n["NFE_XJUST"] = "Queda do sistema"; },
         "Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal.\rFavor verificar."},
        {"contingência sem justificativa", [](QVariantMap& n, Consultas&) { n["NFE_TPEMIS"] = 2; n["NFE_DHCONT"] = kAgora; },
         "A Justificativa de entrada em contingência deve ser informada.\rFavor verificar."},
        {"importação sem DI", [](QVariantMap&, Consultas& c) { c.importacaoSemDI = true; },
         "CFOP de Importação e não informado dados da DI.\rFavor verificar."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QVariantMap n = notaNormal();
        Consultas c;
        caso.preparar(n, c);
        EXPECT_EQ(VerificarIntegracaoNFe(n, kAgora, c.montar()), caso.aviso);
    }
}

TEST(IntegracaoNFe, ImportedAndProductEntryNotesSkipTheDateAndReferenceTable)
{
    Consultas c;
    c.referencias = 0;
    for (auto [campo, valor] : {std::pair<const char*, QVariant>{"NFE_TIPO_CADASTRO", "I"},
                                std::pair<const char*, QVariant>{"NFE_TPNF_INT", 2},
                                std::pair<const char*, QVariant>{"NFE_STATUS", "F"}}) {
        SCOPED_TRACE(campo);
        QVariantMap n = notaNormal();
        n["NFE_DEMI"] = kAgora.date().addDays(-90);
        n["NFE_FINNFE"] = 2;
        n[campo] = valor;
        EXPECT_EQ(VerificarIntegracaoNFe(n, kAgora, c.montar()), QString());
    }
}
