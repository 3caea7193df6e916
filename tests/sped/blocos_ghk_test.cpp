// Blocks G, H and K: record trees, the lines by layout version and period, the 0200 check of
// G140, block K's date and link checks, the counters and the line counts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_g.h"
#include "sped/efd/efd_bloco_h.h"
#include "sped/efd/efd_bloco_k.h"

namespace blocos_ghk_test {

using zel::texto::Moeda;

// A block wired as the writer component wires it: its period, block 0 with a version and one
// 0200 item, the component's delimiter, mask and trimming, and its reported problems collected.
template <class B>
struct Bloco : B {
    TBloco_0 b0;
    QStringList erros;
    Bloco(TVorqCodVer versao, const QDate& ini, const QDate& fim)
    {
        b0.Registro0000()->COD_VER = versao;
        b0.DT_INI = ini;
        b0.DT_FIN = fim;
        b0.Registro0200New()->COD_ITEM = QStringLiteral("P1");
        this->SetBloco_0(&b0);
        this->DT_INI = ini;
        this->DT_FIN = fim;
        this->Delimitador = QStringLiteral("|");
        this->TrimString = true;
        this->CurMascara = QStringLiteral("#0.00");
        this->OnError = [this](const QString& m) { erros << m; };
    }
    QStringList Escreve()
    {
        this->WriteAbertura();
        this->WriteEncerramento();
        return this->Conteudo;
    }
};

const QDate Mar2023(2023, 3, 1), FimMar2023(2023, 3, 31);

template <class F>
QString Erro(F f)
{
    try {
        f();
    } catch (const EVorqSPEDFiscalException&) {
        return QStringLiteral("<exceção do componente>");
    } catch (const std::out_of_range&) {
        return QStringLiteral("<índice>");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(BlocosGHK, SemDadosSoAberturaEEncerramentoMesmoComRegistros)
{
    Bloco<TBloco_G> g(vlVersao110, Mar2023, FimMar2023);
    g.RegistroG110New();
    EXPECT_EQ(g.Escreve(), QStringList({"|G001|1|", "|G990|2|"}));
    Bloco<TBloco_H> h(vlVersao110, Mar2023, FimMar2023);
    h.RegistroH005New();
    EXPECT_EQ(h.Escreve(), QStringList({"|H001|1|", "|H990|2|"}));
    Bloco<TBloco_K> k(vlVersao110, Mar2023, FimMar2023);
    k.RegistroK100New(); // out of the period: no check is made without data
    EXPECT_EQ(k.Escreve(), QStringList({"|K001|1|", "|K990|2|"}));
    EXPECT_EQ(k.RegistroK100Count, 0);
}

TEST(BlocosGHK, BlocoGPorVersao)
{
    for (TVorqCodVer versao : {vlVersao102, vlVersao104}) {
        Bloco<TBloco_G> g(versao, Mar2023, FimMar2023);
        g.RegistroG001()->IND_MOV = imComDados;
        TRegistroG110* g110 = g.RegistroG110New();
        g110->MODO_CIAP = QStringLiteral("C");
        g110->SALDO_IN_ICMS = Moeda::DeDouble(100);
        g110->SALDO_FN_ICMS = Moeda::DeDouble(90);
        g110->IND_PER_SAI = 0.5;
        TRegistroG125* g125 = g.RegistroG125New();
        g125->COD_IND_BEM = QStringLiteral("BEM1");
        g125->DT_MOV = QDate(2023, 3, 10);
        g125->TIPO_MOV = mbcIM;
        g125->NUM_PARC = 3;
        g125->VL_PARC_APROP = Moeda::DeDouble(7);
        g.RegistroG126New()->NUM_PARC = 1;
        g.RegistroG126New()->NUM_PARC = 2;
        g.RegistroG130New()->NUM_DOC = QStringLiteral("123");
        TRegistroG140* g140 = g.RegistroG140New();
        g140->NUM_ITEM = QStringLiteral("1");
        g140->COD_ITEM = QStringLiteral("SEM0200");
        const QStringList l = g.Escreve();
        SCOPED_TRACE(int(versao));
        if (versao == vlVersao102) {
            EXPECT_EQ(l[1], "|G110|01032023|31032023|C|100,00|90,00|0,00|0,00|0,00|0,50000000|0,00|0,00|");
            EXPECT_EQ(l[1].count(u'|') - 1, 12);
            EXPECT_EQ(l[2], "|G125|BEM1|10032023|IM|0,00|0,00|0,00|0,00|003|0,00|7,00|");
            EXPECT_TRUE(l[3].startsWith("|G130|0|"));
            EXPECT_EQ(g.RegistroG126Count, 0);
            EXPECT_EQ(l.size(), 6);
        } else {
            EXPECT_EQ(l[1], "|G110|01032023|31032023|100,00|0,00|0,00|0,00|0,50000000|0,00|0,00|");
            EXPECT_EQ(l[1].count(u'|') - 1, 10);
            EXPECT_EQ(l[2], "|G125|BEM1|10032023|IM|0,00|0,00|0,00|0,00|003|0,00|");
            EXPECT_TRUE(l[3].startsWith("|G126|||001|"));
            EXPECT_TRUE(l[4].startsWith("|G126|||002|"));
            EXPECT_TRUE(l[5].startsWith("|G130|"));
            EXPECT_EQ(g.RegistroG126Count, 2);
        }
        // The unknown item is reported once and written all the same.
        EXPECT_EQ(g.erros, QStringList({"(G-G140) ITENS: O código do item \"SEM0200\" não existe no registro 0200!"}));
        EXPECT_EQ(l[l.size() - 2], "|G140|001|SEM0200|");
        EXPECT_EQ(l.last(), QStringLiteral("|G990|%1|").arg(l.size()));
        EXPECT_EQ(g.ContagemRegistro("G140"), 1);
        EXPECT_EQ(g.ContagemRegistro("G110"), 1);
    }
}

TEST(BlocosGHK, BlocoHMotivoValorIRERegistroH020PorVersaoEPeriodo)
{
    struct Caso {
        TVorqCodVer versao;
        QDate ini, fim;
        const char* h005;
        bool comIR, comH020;
    } casos[] = {
        {vlVersao110, QDate(2016, 1, 1), QDate(2016, 1, 31), "|H005|31122015|1500,00|02|", true, true},
        {vlVersao103, QDate(2016, 1, 1), QDate(2016, 1, 31), "|H005|31122015|1500,00|", true, false},
        {vlVersao104, QDate(2012, 6, 1), QDate(2012, 6, 30), "|H005|31122015|1500,00|", false, false},
        {vlVersao108, QDate(2014, 12, 1), QDate(2014, 12, 31), "|H005|31122015|1500,00|02|", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ini.toString().toStdString());
        Bloco<TBloco_H> h(c.versao, c.ini, c.fim);
        h.RegistroH001()->IND_MOV = imComDados;
        TRegistroH005* h005 = h.RegistroH005New();
        h005->DT_INV = QDate(2015, 12, 31);
        h005->VL_INV = Moeda::DeDouble(1500); // as set: never the items' sum
        h005->MOT_INV = miMudancaTributacao;
        TRegistroH010* h010 = h.RegistroH010New();
        h010->COD_ITEM = QStringLiteral("P1");
        h010->UNID = QStringLiteral("UN");
        h010->QTD = 10;
        h010->VL_UNIT = 1.5;
        h010->VL_ITEM = Moeda::DeDouble(16);
        h010->COD_CTA = QStringLiteral("1.1");
        h.RegistroH020New()->CST_ICMS = QStringLiteral("000");
        const QStringList l = h.Escreve();
        EXPECT_EQ(l[1], c.h005);
        EXPECT_EQ(l[2], QStringLiteral("|H010|P1|UN|10,000|1,500000|16,00|0|||1.1|") + (c.comIR ? "0,00|" : ""));
        EXPECT_EQ(l.size(), c.comH020 ? 5 : 4);
        EXPECT_EQ(h.RegistroH020Count, c.comH020 ? 1 : 0);
        EXPECT_EQ(h.QtdLinhas(), l.size());
        EXPECT_TRUE(h.RegistroH001()->RegistroH005.GetItem(0)->RegistroH010.LocalizaRegistro("P1"));
        EXPECT_FALSE(h.RegistroH001()->RegistroH005.GetItem(0)->RegistroH010.LocalizaRegistro("p1"));
    }
}

TEST(BlocosGHK, FilhoSemPaiNomeiaOsRegistrosOuFalhaNoIndice)
{
    Bloco<TBloco_G> g(vlVersao110, Mar2023, FimMar2023);
    EXPECT_EQ(Erro([&] { g.RegistroG125New(); }),
              "O registro G125 deve ser filho do registro G110, e não existe nenhum G110 pai!");
    EXPECT_EQ(Erro([&] { g.RegistroG130New(); }), "<índice>");
    g.RegistroG110New();
    EXPECT_EQ(Erro([&] { g.RegistroG126New(); }),
              "O registro G126 deve ser filho do registro G125, e não existe nenhum G125 pai!");
    EXPECT_EQ(Erro([&] { g.RegistroG140New(); }), "<índice>");
    g.RegistroG125New();
    EXPECT_EQ(Erro([&] { g.RegistroG140New(); }),
              "O registro G140 deve ser filho do registro G130, e não existe nenhum G130 pai!");

    Bloco<TBloco_H> h(vlVersao110, Mar2023, FimMar2023);
    EXPECT_EQ(Erro([&] { h.RegistroH010New(); }),
              "O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!");
    EXPECT_EQ(Erro([&] { h.RegistroH020New(); }), "<índice>");

    Bloco<TBloco_K> k(vlVersao110, Mar2023, FimMar2023);
    EXPECT_EQ(Erro([&] { k.RegistroK280New(); }),
              "O registro K280 deve ser filho do registro K100, e não existe nenhum K100 pai!");
    EXPECT_EQ(Erro([&] { k.RegistroK275New(); }), "<índice>");
    k.RegistroK100New();
    EXPECT_EQ(Erro([&] { k.RegistroK275New(); }),
              "O registro K275 deve ser filho do registro K270, e não existe nenhum K270 pai!");
}

// One K100 for March in a March file, filled by the case, written with data.
QString ErroK(const std::function<void(Bloco<TBloco_K>&, TRegistroK100&)>& preenche)
{
    Bloco<TBloco_K> k(vlVersao110, Mar2023, FimMar2023);
    k.RegistroK001()->IND_MOV = imComDados;
    TRegistroK100* k100 = k.RegistroK100New();
    k100->DT_INI = Mar2023;
    k100->DT_FIN = FimMar2023;
    preenche(k, *k100);
    return Erro([&] { k.Escreve(); });
}

QDate Dia(int d) { return QDate(2023, 3, d); }

TEST(BlocosGHK, ChecagensDoBlocoK)
{
    const QString m6 = "A data deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100";
    struct Caso {
        const char* nome;
        std::function<void(Bloco<TBloco_K>&, TRegistroK100&)> preenche;
        QString erro;
    } casos[] = {
        {"K100 de março", [](auto&, auto&) {}, ""},
        {"K100 desde fevereiro", [](auto&, auto& r) { r.DT_INI = QDate(2023, 2, 28); },
         "A data inicial está fora do periodo do EFD!"},
        {"K100 até abril", [](auto&, auto& r) { r.DT_FIN = QDate(2023, 4, 1); }, "A data final está fora do periodo do EFD!"},
        {"K200 um dia antes", [](auto& k, auto&) { k.RegistroK200New()->DT_EST = Dia(30); },
         "A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100"},
        {"K200 de terceiros sem participante",
         [](auto& k, auto&) {
             TRegistroK200* r = k.RegistroK200New();
             r->DT_EST = Dia(31);
             r->IND_EST = estPropInformanteTerceiros;
             r->COD_PART = QStringLiteral("   ");
         },
         "O campo COD_PART será obrigatório conforme informação do campo IND_EST"},
        {"K200 próprio sem participante", [](auto& k, auto&) { k.RegistroK200New()->DT_EST = Dia(31); }, ""},
        {"K210 vazio", [](auto& k, auto&) { k.RegistroK210New(); }, ""},
        {"K210 sem início",
         [](auto& k, auto&) { k.RegistroK210New()->COD_DOC_OS = QStringLiteral("OS1"); },
         "O campo DT_INI_OS será obrigatório conforme informação do campo COD_DOC_OS ou DT_FIN_OS"},
        {"K210 sem fim",
         [](auto& k, auto&) {
             TRegistroK210* r = k.RegistroK210New();
             r->DT_INI_OS = Dia(5);
             r->COD_DOC_OS = QStringLiteral("OS1");
         },
         "O campo DT_INI_OS não pode ser maior do que o campo DT_FIN_OS"},
        {"K210 no mês",
         [](auto& k, auto&) {
             TRegistroK210* r = k.RegistroK210New();
             r->DT_INI_OS = Dia(5);
             r->DT_FIN_OS = Dia(20);
             r->COD_DOC_OS = QStringLiteral("OS1");
             k.RegistroK215New()->QTD_DES = 1;
         },
         ""},
        {"K210 terminando em abril",
         [](auto& k, auto&) {
             TRegistroK210* r = k.RegistroK210New();
             r->DT_INI_OS = Dia(5);
             r->DT_FIN_OS = QDate(2023, 4, 2);
             r->COD_DOC_OS = QStringLiteral("OS1");
         },
         m6},
        {"K210 sem documento",
         [](auto& k, auto&) {
             TRegistroK210* r = k.RegistroK210New();
             r->DT_INI_OS = Dia(5);
             r->DT_FIN_OS = Dia(6);
         },
         "O campo COD_DOC_OS será obrigatório conforme informação do campo DT_INI_OS ou DT_FIN_OS"},
        {"K220 fora do mês", [](auto& k, auto&) { k.RegistroK220New()->DT_MOV = QDate(2023, 4, 1); }, m6},
        {"K230 só com o fim", [](auto& k, auto&) { k.RegistroK230New()->DT_FIN_OP = Dia(9); },
         "O campo DT_INI_OS será obrigatório conforme informação do campo COD_DOC_OP ou DT_FIN_OP"},
        {"K230 sem documento",
         [](auto& k, auto&) {
             TRegistroK230* r = k.RegistroK230New();
             r->DT_INI_OP = Dia(2);
             r->DT_FIN_OP = Dia(9);
         },
         "O campo COD_DOC_OP será obrigatório conforme informação do campo DT_INI_OS ou DT_FIN_OS"},
        {"K230 vazio", [](auto& k, auto&) { k.RegistroK230New(); }, ""},
        {"K235 antes da produção",
         [](auto& k, auto&) {
             TRegistroK230* r = k.RegistroK230New();
             r->DT_INI_OP = Dia(10);
             r->COD_DOC_OP = QStringLiteral("OP1");
             k.RegistroK235New()->DT_SAIDA = Dia(9);
         },
         "A data de saída deve ser igual ou posterior ao início da produção, informado em DT_INI_OP do Registro K230"},
        {"K235 de ordem sem início", [](auto& k, auto&) { k.RegistroK230New(); k.RegistroK235New()->DT_SAIDA = Dia(1); },
         ""},
        {"K250 fora do mês", [](auto& k, auto&) { k.RegistroK250New()->DT_PROD = QDate(2023, 2, 1); }, m6},
        {"K260 fora do mês", [](auto& k, auto&) { k.RegistroK260New(); },
         "A data de saída deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100"},
        {"K280 no início do período", [](auto& k, auto&) { k.RegistroK280New()->DT_EST = Dia(1); },
         "A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro K100"},
        {"K280 do dia anterior", [](auto& k, auto&) { k.RegistroK280New()->DT_EST = QDate(2023, 2, 28); }, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ErroK(c.preenche), c.erro) << c.nome;
}

TEST(BlocosGHK, BlocoKLinhasContadoresELimpeza)
{
    Bloco<TBloco_K> k(vlVersao110, Mar2023, FimMar2023);
    k.RegistroK001()->IND_MOV = imComDados;
    TRegistroK100* k100 = k.RegistroK100New();
    k100->DT_INI = Mar2023;
    k100->DT_FIN = FimMar2023;
    TRegistroK200* k200 = k.RegistroK200New();
    k200->DT_EST = FimMar2023;
    k200->COD_ITEM = QStringLiteral("P1");
    k200->QTD = 2.5;
    k.RegistroK280New()->DT_EST = QDate(2023, 2, 28);
    TRegistroK230* k230 = k.RegistroK230New();
    k230->COD_DOC_OP = QStringLiteral("OP1");
    k230->DT_INI_OP = QDate(2023, 3, 2);
    k.RegistroK235New()->DT_SAIDA = QDate(2023, 3, 3);
    k.RegistroK235New()->DT_SAIDA = QDate(2023, 3, 4);
    const QStringList l = k.Escreve();
    EXPECT_EQ(l, QStringList({"|K001|0|", "|K100|01032023|31032023|", "|K200|31032023|P1|2,500|0||",
                              "|K230|02032023||OP1||0,000|", "|K235|03032023||0,000||", "|K235|04032023||0,000||",
                              "|K280|28022023||0,000|0,000|0||", "|K990|8|"}));
    EXPECT_EQ(k.ContagemRegistro("K235"), 2);
    EXPECT_EQ(k.RegistroK280Count, 1);
    k.LimpaRegistros();
    EXPECT_EQ(k.RegistroK235Count + k.RegistroK100Count + k.RegistroK280Count, 0);
    EXPECT_EQ(k.QtdLinhas(), 0);
    EXPECT_TRUE(k.Conteudo.isEmpty());
    EXPECT_EQ(k.RegistroK001()->IND_MOV, imSemDados);
}

} // namespace blocos_ghk_test
