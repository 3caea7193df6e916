// The global object's ICMS look-ups and its validation, numbering, date and text utilities,
// against a company database with only the rows each case needs.
#include "app_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace {

using zel::db::Query;

class RegrasGlobalTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        x("delete from empresa");
        x("insert into estados (id, uf, nome) values (31, 'MG', 'Minas'), (35, 'SP', 'Sao Paulo')");
        x("insert into cidades (id, nome, id_estado) values (3550308, 'Sao Paulo', 35)");
        x("insert into empresa (id, id_cidade) values (1, 3550308)");
        x("insert into nf_ncm (id, codigo, perc_icms, sub_tributaria, icms_sub_trib, red_base_icms) values "
          "(1, '84071000', NULL, 'Sim', NULL, NULL), (2, '22030000', 25, 'Não', 20, 30)");
        x("insert into materia_prima (codigo, id_ncm) values ('P1', 1), ('P2', 2)");
        x("insert into nf_detalhes_trib (uf, aliq_interna, aliquota_icms, convenio_sub, margem_lucro, red_base_icms, "
          "cod_obs_sub, cod_obs, icms_frete, incentivo_icms, trib_icms_red) values "
          "('SP', 18, 12, 'Sim', 40, 10, 7, 8, 9.5, NULL, 'Tributado'), "
          "('MG', 17, 7, 'Sim', 35, NULL, NULL, 5, NULL, 4.5, 'Outros')");
    }
    static void x(const char* sql) { Query::execute(QString::fromUtf8(sql)); }
    TSistema_Global& g() { return Sistema_Global(); }
};

} // namespace

TEST_F(RegrasGlobalTest, IcmsRateByReferenceStateNcmAndStateRule)
{
    const QString sim = QStringLiteral("Sim"), nao = QStringLiteral("Não");
    // taxpayer in another state: interstate rate; a non-taxpayer: the destination's internal rate
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "P1", "", "", nao, sim), 7);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "P1", "", "", nao, nao), 17);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "SP", "P1", "", "", nao, sim), 18);
    // the NCM's own rate wins, then the state-and-NCM rule; a free-zone sale never looks at them
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "P2", "", "", nao, sim), 25);
    x("insert into nf_ncm_uf (UF, CLASSIF_FISCAL, ALIQUOTA_ICMS) values ('MG', '22030000', 4)");
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "P2", "", "", nao, sim), 4);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "P2", "", "", sim, sim), 7);
    // no product, no state row: 0
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "MG", "NAO", "", "", nao, sim), 0);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms(1, "RJ", "P1", "", "", nao, sim), 0);

    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms("SP", "P1"), 18);  // neither sub rate: state's
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms("SP", "P2"), 20);  // the NCM's
    x("insert into nf_ncm_uf (UF, CLASSIF_FISCAL, ICMS_SUB_TRIB) values ('SP', '22030000', 19)");
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms("SP", "P2"), 19);  // the state-and-NCM rule's
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms_compras("SP", "SP", 12), 12);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms_compras("MG", "SP", 12), 18);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_interna_icms_compras("MG", "RJ", 12), 12);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms_frete("SP"), 9.5);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_icms_frete("MG"), 0);
}

TEST_F(RegrasGlobalTest, SubstitutionMarginReductionAndTexts)
{
    // P1's NCM is under substitution, SP takes part: no state-and-NCM row gives 0
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_mva("P1", "SP"), 0);
    x("insert into nf_ncm_uf (UF, CLASSIF_FISCAL, PERC_MVA) values ('SP', '84071000', NULL)");
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_mva("P1", "SP"), 40);  // the state's margin
    x("update nf_ncm_uf set PERC_MVA = 0 where UF = 'SP'");
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_mva("P1", "SP"), 40);
    x("update nf_ncm_uf set PERC_MVA = 55.2 where UF = 'SP'");
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_mva("P1", "SP"), 55.2);
    x("insert into nf_ncm_uf (UF, CLASSIF_FISCAL, PERC_MVA) values ('SP', '22030000', 30)");
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_mva("P2", "SP"), 0);  // NCM not under substitution

    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_reducao("P1", "SP"), 10);
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_reducao("P1", "MG"), 0);   // no reduction
    EXPECT_DOUBLE_EQ(g().substituicao_tributaria_reducao("P2", "SP"), 0);
    EXPECT_EQ(g().verifica_texto_substituicao_tributaria("SP", "P1"), 7);
    EXPECT_EQ(g().verifica_texto_substituicao_tributaria("SP", "P2"), 0);
    EXPECT_EQ(g().verifica_texto_substituicao_tributaria("MG", "P1"), 0);
    // the reduction text: only for an NCM that has a reduction
    EXPECT_EQ(g().verifica_texto_reducao_icms("SP", "P2"), 8);
    EXPECT_EQ(g().verifica_texto_reducao_icms("SP", "P1"), 0);
    EXPECT_EQ(g().verifica_texto_reducao_icms("SP", "NAO"), 0);
}

TEST_F(RegrasGlobalTest, IcmsReductionAsPercentageOrCode)
{
    const auto red = [&](const char* tipo, const char* uf, const char* produtor, const char* modalidade,
                         const char* contribuinte) {
        return g().verifica_reducao_icms(1, QLatin1String(tipo), QLatin1String(uf), QStringLiteral("P1"), QString(),
                                         QLatin1String(produtor), QString(), QLatin1String(modalidade),
                                         QLatin1String(contribuinte));
    };
    // a non-taxpayer: the establishment's state (SP) has neither rule: defaults
    EXPECT_EQ(red("PERC", "MG", "", "", "Não"), QStringLiteral("0"));
    EXPECT_EQ(red("COD", "MG", "", "", "Não"), QString());
    // a taxpayer in MG: the state's incentive
    EXPECT_EQ(red("PERC", "MG", "", "", "Sim"), QStringLiteral("4,5"));
    EXPECT_EQ(red("COD", "MG", "", "", "Sim"), QStringLiteral("Outros"));
    // a state-and-NCM reduction comes first; with a producer's registration there is none
    x("insert into nf_ncm_uf (UF, CLASSIF_FISCAL, PERC_ICMS, TRIB_ICMS_RED) values ('MG', '84071000', 33.33, 'Tributado')");
    EXPECT_EQ(red("PERC", "MG", "", "", "Sim"), QStringLiteral("33,33"));
    EXPECT_EQ(red("COD", "MG", "", "", "Sim"), QStringLiteral("Tributado"));
    EXPECT_EQ(red("PERC", "MG", "123", "", "Sim"), QStringLiteral("0"));
    // a modality the NCM's kind does not match
    EXPECT_EQ(red("PERC", "MG", "", "Base", "Sim"), QStringLiteral("0"));
    EXPECT_EQ(red("PERC", "MG", "", "Outra", "Sim"), QStringLiteral("33,33"));
    EXPECT_EQ(g().verifica_reducao_icms(99, "PERC", "MG", "P1", "", "", "", "", "Sim"), QStringLiteral("0"));
}

TEST_F(RegrasGlobalTest, ProductCheckStockAndMovementNumbering)
{
    EXPECT_FALSE(g().verifica_produto(QStringLiteral("  ")));
    EXPECT_FALSE(g().verifica_produto(QStringLiteral("NAO")));
    EXPECT_TRUE(g().verifica_produto(QStringLiteral("P1")));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Item de estoque inválido."),
                                            QStringLiteral("Item de estoque não cadastrado.")}));
    EXPECT_DOUBLE_EQ(g().VerificaEstoque(1), 0);

    EXPECT_EQ(g().sugere_ultimo_movimento(1, 5), 1);
    EXPECT_EQ(g().verifica_ultimo_movimento(1, 5), 1);
    EXPECT_EQ(g().verifica_ultimo_movimento(1, 5), 2);
    EXPECT_EQ(g().verifica_ultimo_movimento(2, 5), 1);  // one counter per establishment
    EXPECT_EQ(g().sugere_ultimo_movimento(1, 5), 3);
    g().volta_numeracao_movimento(1, 5, 1);  // not the last number: nothing changes
    EXPECT_EQ(g().sugere_ultimo_movimento(1, 5), 3);
    g().volta_numeracao_movimento(1, 5, 2);
    EXPECT_EQ(g().sugere_ultimo_movimento(1, 5), 2);
    g().volta_numeracao_movimento(3, 9, 4);  // a missing row is created, unchanged
    EXPECT_EQ(g().sugere_ultimo_movimento(3, 9), 1);
}

TEST_F(RegrasGlobalTest, DueDateRules)
{
    const auto d = [](const char* s) { return QDate::fromString(QLatin1String(s), QStringLiteral("dd/MM/yyyy")); };
    const auto venc = [&](const char* fimSemana, const char* data, int dias, const char* cod, const char* antecipa,
                          const char* permitidos = "", const char* multiplos = "") {
        return g().verifica_vencimento_documento(QLatin1String(fimSemana), d(data), dias, QString::fromUtf8(cod),
                                                 QString::fromUtf8(antecipa), QLatin1String(permitidos),
                                                 QLatin1String(multiplos));
    };
    EXPECT_EQ(venc("Não", "10/03/2024", 0, "Fora a quinzena", "Sim"), d("15/03/2024"));
    EXPECT_EQ(venc("Não", "20/03/2024", 0, "Fora a quinzena", "Sim"), d("31/03/2024"));
    EXPECT_EQ(venc("Não", "10/02/2024", 0, "Fora o mês", "Sim"), d("29/02/2024"));
    EXPECT_EQ(venc("Não", "11/03/2024", 0, "Fora a semana", "Sim"), d("17/03/2024"));  // Monday to its Sunday
    EXPECT_EQ(venc("Não", "17/03/2024", 0, "Fora a semana", "Sim"), d("17/03/2024"));  // a Sunday stays
    EXPECT_EQ(venc("Sim", "16/03/2024", 0, "", "Sim"), d("15/03/2024"));  // Saturday back to Friday
    EXPECT_EQ(venc("Sim", "16/03/2024", 0, "", "Não"), d("18/03/2024"));  // forward to Monday
    EXPECT_EQ(venc("Sim", "14/03/2024", 3, "", "Não"), d("18/03/2024"));
    // permitted weekdays (Monday and Friday): Wednesday moves to Friday
    EXPECT_EQ(venc("Não", "13/03/2024", 0, "", "Sim", "26"), d("15/03/2024"));
    // a holiday on Friday, anticipating: Thursday
    x("insert into FINANC_CALEND (DATA, DESCRICAO) values ('2024-03-15', 'Feriado')");
    EXPECT_EQ(venc("Sim", "16/03/2024", 0, "", "Sim"), d("14/03/2024"));
    EXPECT_EQ(venc("Não", "01/03/2024", 0, "", "Sim", "", "10"), d("10/03/2024"));
    // only Saturday permitted while weekends are anticipated: no date ever fits
    EXPECT_THROW(venc("Sim", "01/03/2024", 0, "", "Sim", "7"), std::runtime_error);

    zel::db::DataSet ds;
    ds.setSql(QStringLiteral("select 'Sim' as flag_seg, 'Não' as flag_ter, 'Sim' as flag_qua, '' as flag_qui, "
                             "'Sim' as flag_sex, 'Não' as flag_sab, 'Sim' as flag_dom"));
    ds.open();
    EXPECT_EQ(TSistema_Global::monta_dias_permitidos(ds), QStringLiteral("2461"));
    const QDateTime t(d("17/02/2024"), QTime(10, 30));
    EXPECT_EQ(TSistema_Global::retorna_periodo_inicial(t), d("01/02/2024"));
    EXPECT_EQ(TSistema_Global::retorna_final_periodo(t), QDateTime(d("29/02/2024"), QTime(10, 30)));
}

TEST_F(RegrasGlobalTest, FieldValidationMessages)
{
    const QString sim = QStringLiteral("Sim");
    const struct {
        const char* tipo;
        const char* valor;
        bool ok;
        int mensagens;
        const char* primeira;
    } casos[] = {
        {"Letras", "ab1", false, 3, "Campo inválido (ab1)"},
        {"Números", "a1b", false, 1, "Campo inválido (a1b)"},
        {"Letras/Números", "AB12", true, 0, ""},
        {"Letras/Números", "ab", false, 2, "Campo inválido (ab)"},
        {"Números e pontos", "1.2,3", false, 1, "Campo inválido (1.2,3)"},
        {"Números, pontos e vírgulas", "1.2,3", true, 0, ""},
        {"Data", "31/02/2024", false, 1, "Data inválida (31/02/2024)"},
        {"Data", "29/02/2024", true, 0, ""},
        {"Inteiro", "12a", false, 1, "Valor inteiro inválido (12a)"},
        {"Valor", "1,5", true, 0, ""},
        {"Valor positivo # 0", "0", false, 1, "Valor não deve ser menor ou igual a zero (0)"},
        {"Valor positivo # 0", "x", false, 1, "Valor inválido (x)"},
        {"Valor positivo", "0", true, 0, ""},
        {"Valor positivo", "-1", false, 1, "Valor não deve ser menor que zero (-1)"},
        {"Ano", "1899", false, 1, "Ano inválido (1899)"},
        {"Ano", "abc", false, 2, "Ano inválido (abc)"},
        {"Mês", "13", false, 1, "Mês inválido (13)"},
        {"Mês", "12", true, 0, ""},
        {"Outro", "qualquer", true, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.valor);
        dialogs.clear();
        EXPECT_EQ(g().valida_campo(QString::fromUtf8(c.tipo), QString::fromUtf8(c.valor), sim), c.ok);
        ASSERT_EQ(int(dialogs.shown().size()), c.mensagens);
        if (c.mensagens)
            EXPECT_EQ(dialogs.shown().front().text, QString::fromUtf8(c.primeira));
    }
    dialogs.clear();
    EXPECT_FALSE(g().valida_campo(QStringLiteral("Letras"), QStringLiteral("ab1"), QStringLiteral("Não")));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(RegrasGlobalTexto, SearchStatusAndTextUtilities)
{
    EXPECT_EQ(TSistema_Global::Localiza_string("aaaa", "aa", 2), 2);
    EXPECT_EQ(TSistema_Global::Localiza_string("aaaa", "aa", 3), 3);
    EXPECT_EQ(TSistema_Global::Localiza_string("aaaa", "aa", 4), -1);
    EXPECT_EQ(TSistema_Global::Localiza_string("abc", "d", 1), -1);

    for (const char* s : {"Aberta", "Reembolso"})
        EXPECT_TRUE(TSistema_Global::isST_Aberta(QLatin1String(s)));
    for (const char* s : {"Banco Reem Paga", "Reembolso Paga", "Banco Paga", "Paga", "26", "10"})
        EXPECT_TRUE(TSistema_Global::isST_Paga(QLatin1String(s))) << s;
    for (const char* s : {"Cancelado NF", "9", "12", "13", "19", "30"})
        EXPECT_TRUE(TSistema_Global::isST_Inativa(QLatin1String(s))) << s;
    EXPECT_FALSE(TSistema_Global::isST_Paga("Aberta"));
    EXPECT_FALSE(TSistema_Global::isST_Aberta("aberta"));
    EXPECT_TRUE(TSistema_Global::isST_CustodiaAberta("20"));
    EXPECT_TRUE(TSistema_Global::isST_CustodiaPaga("23"));
    EXPECT_FALSE(TSistema_Global::isST_CustodiaPaga("20"));

    EXPECT_EQ(TSistema_Global::zero_esquerda(" 12", 5), QStringLiteral("00012"));
    EXPECT_EQ(TSistema_Global::zero_esquerda("123456", 3), QStringLiteral("123456"));
    EXPECT_EQ(TSistema_Global::Remove_Char(" 12.a-3 "), QStringLiteral("123"));
    EXPECT_EQ(TSistema_Global::RetMesExt("3"), QString::fromUtf8("Março"));
    EXPECT_EQ(TSistema_Global::RetMesExt("03"), QString::fromUtf8("Março"));
    EXPECT_EQ(TSistema_Global::RetMesExt("13"), QString());
    EXPECT_EQ(TSistema_Global::tira_acentos(QString::fromUtf8(" Ação São José Índio Úber ")),
              QStringLiteral("Acao Sao Jose Indio Uber"));
    EXPECT_EQ(TSistema_Global::formata_tamanho_string("ab", 5, "Esquerda", "0"), QStringLiteral("ab000"));
    EXPECT_EQ(TSistema_Global::formata_tamanho_string("ab", 5, "Direita", "0"), QStringLiteral("000ab"));
    EXPECT_EQ(TSistema_Global::formata_tamanho_string("abcdef", 3, "Esquerda", "0"), QStringLiteral("abc"));
    EXPECT_EQ(TSistema_Global::formata_tamanho_string("ab", 5, "Esquerda", ""), QStringLiteral("ab"));
    EXPECT_EQ(TSistema_Global::formata_valor(12.5, 6, 2), QStringLiteral("0012,5"));
}

TEST_F(RegrasGlobalTest, IpiRateUnlessAnIncentiveApplies)
{
    x("update nf_ncm set incentivo_ipi = 'Não', perc_ipi = 15 where id = 1");
    x("update nf_ncm set incentivo_ipi = 'Sim', perc_ipi = 15 where id = 2");
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_ipi("P1"), 15);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_ipi("P2"), 0);
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_ipi("NAO"), 0);
    x("update nf_ncm set perc_ipi = NULL where id = 1");
    EXPECT_DOUBLE_EQ(g().verifica_aliquota_ipi("P1"), 0);
}

TEST_F(RegrasGlobalTest, CommissionSplitPutsTheRemainderOnTheLastSeller)
{
    x("insert into VEDIVCOM (TIPO, COD_ESTAB, CODIGO, ITEM, REPRESENTANTE, PERC_COMISS) values "
      "('Pedido', 1, 10, 1, 7, 3.33), ('Pedido', 1, 10, 1, 8, 3.33), ('Pedido', 1, 10, 1, 9, 3.33), "
      "('Pedido', 1, 10, 2, 7, 50)");
    g().calcula_distribuicao_comissao("Pedido", 1, 10, 1, 100, 10);
    Query q(QStringLiteral("select BASE_COMISS, VALOR_COMISS from VEDIVCOM where ITEM = 1 order by REPRESENTANTE"));
    q.exec();
    QStringList v;
    while (q.next())
        v << QString::number(q.value(0).toDouble()) + QLatin1Char('/') + QString::number(q.value(1).toDouble());
    EXPECT_EQ(v, (QStringList{"100/3.33", "100/3.33", "100/3.34"}));
    // another item of the same document is left alone
    EXPECT_DOUBLE_EQ(Query::scalar(QStringLiteral("select VALOR_COMISS from VEDIVCOM where ITEM = 2")).toDouble(), 0);
}

TEST_F(RegrasGlobalTest, LastPriceConditionAndPriceTable)
{
    x("insert into FACONPAG (CODIGO, DESCRICAO) values (3, ' 30/60 dias '), (12, 'A vista')");
    x("insert into facadped (cod_estab, pedido, data_pedido, cliente, condicao_pagto) values "
      "(1, 1, '2024-01-10', 5, 12), (1, 2, '2024-02-10', 5, 3), (1, 3, '2024-03-10', 5, 12), (2, 9, '2024-02-20', 5, 12)");
    x("insert into faiteped (cod_estab, pedido, item, produto, valor_unit) values "
      "(1, 1, 1, 'P1', 10), (1, 2, 1, 'P2', 99), (1, 3, 1, 'P1', 12)");
    EXPECT_DOUBLE_EQ(g().verifica_ultimo_preco(1, 5, "P1", "15/02/2024", ""), 10);
    EXPECT_DOUBLE_EQ(g().verifica_ultimo_preco(1, 5, "P1", "10/03/2024", ""), 12);
    EXPECT_DOUBLE_EQ(g().verifica_ultimo_preco(1, 5, "P1", "01/01/2024", ""), 0);
    EXPECT_DOUBLE_EQ(g().verifica_ultimo_preco(1, 6, "P1", "10/03/2024", ""), 0);
    EXPECT_EQ(g().verifica_ultima_condicao_pagamento(1, 5, "15/02/2024"), QStringLiteral("(0003) 30/60 dias"));
    EXPECT_EQ(g().verifica_ultima_condicao_pagamento(1, 5, "31/12/2023"), QString());

    x("insert into tabela_preco (id, nome) values (1, 'VAREJO')");
    const int p1 = Query::scalar(QStringLiteral("select id from materia_prima where codigo = 'P1'")).toInt();
    Query::execute(QStringLiteral("insert into tabela_preco_itens (id_tabela_preco, id_produto, preco_venda) values (1, :p, 21.5)"),
                   {{QStringLiteral("p"), p1}});
    EXPECT_DOUBLE_EQ(g().verifica_tabela_preco("VAREJO", "P1"), 21.5);
    EXPECT_DOUBLE_EQ(g().verifica_tabela_preco("VAREJO", "P2"), 0);
    EXPECT_DOUBLE_EQ(g().verifica_tabela_preco("VAREJO", "NAO"), 0);
    EXPECT_TRUE(g().verifica_produto_cadastrado_tabela_precos(1, "VAREJO", "P1", "Sim", "Sim"));
    EXPECT_TRUE(g().verifica_produto_cadastrado_tabela_precos(1, "VAREJO", "P2", "Sim", "Não"));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(g().verifica_produto_cadastrado_tabela_precos(1, "VAREJO", "P2", "Sim", "Sim"));
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Produto não cadastrado na tabela de preços.")});
}

TEST_F(RegrasGlobalTest, OrderBlocksAreRebuiltFromTheReasonsInForce)
{
    const auto blocos = [] {
        Query q(QStringLiteral("select cod_blo from vecadpeb where cod_estab = 1 and pedido = 50 order by cod_blo"));
        q.exec();
        QList<int> b;
        while (q.next())
            b << q.value(0).toInt();
        return b;
    };
    x("insert into VEBLOATI (CODIGO, ATIVO_INATIVO) values (99, 'Ativo'), (4, 'Inativo'), (9, 'Ativo')");
    EXPECT_TRUE(g().bloqueia_pedido(1, 50, 5, 100, true, false, 3, 3, false));
    EXPECT_EQ(blocos(), QList<int>{99});
    x("update VEBLOATI set ATIVO_INATIVO = 'Ativo' where CODIGO = 4");
    EXPECT_TRUE(g().bloqueia_pedido(1, 50, 5, 100, true, false, 3, 3, false));
    EXPECT_EQ(blocos(), QList<int>{4});
    EXPECT_TRUE(g().bloqueia_pedido(1, 50, 5, 100, true, false, 3, 4, false));
    EXPECT_EQ(blocos(), (QList<int>{4, 9}));

    // credit limit: other open orders' remaining value plus open instalments plus this order
    x("update VEBLOATI set ATIVO_INATIVO = 'Inativo'");
    x("insert into VEBLOATI (CODIGO, ATIVO_INATIVO) values (1, 'Ativo'), (2, 'Ativo')");
    x("update parametros set LIM_CRE_PDV_LIB = 'Sim' where id = 1");
    x("insert into clientes_fornecedores_colaboradores (id, tipo_cadastro, vlr_credito) values (5, 'cliente', 1000)");
    x("insert into facadped (cod_estab, pedido, cliente, situacao) values (1, 40, 5, 'Emitido')");
    x("insert into faiteped (cod_estab, pedido, item, quantidade, quantidade_fat, valor_total) values (1, 40, 1, 10, 4, 500)");
    EXPECT_FALSE(g().bloqueia_pedido(1, 50, 5, 700, false, false, 3, 3, false));  // 300 + 700 = limit
    EXPECT_TRUE(blocos().isEmpty());
    EXPECT_TRUE(g().bloqueia_pedido(1, 50, 5, 700.01, false, false, 3, 3, false));
    EXPECT_EQ(blocos(), QList<int>{1});
    // an open receivable instalment: both the limit and the open-debt reason
    x("insert into contas_pagar_receber (id, id_cli_for, tipo) values (1, 5, 'Receita')");
    x("insert into contas_pagar_receber_parcelas (id_contas_pagar_receber, valor, status) values (1, 10, 'Aberta')");
    EXPECT_TRUE(g().bloqueia_pedido(1, 50, 5, 695, false, false, 3, 3, false));
    EXPECT_EQ(blocos(), (QList<int>{1, 2}));
}

TEST_F(RegrasGlobalTest, MoneyBaseValueAndSupplierItemHistory)
{
    g().PDadosParametros->f_base_monetaria = 1;
    const QDate dia(2024, 3, 1);
    EXPECT_DOUBLE_EQ(g().pega_valor_base(1, dia, 12.345), 12.345);  // the company's own base
    EXPECT_DOUBLE_EQ(g().pega_valor_base(2, dia, 10), 0);            // no value that day
    x("insert into VALORES_BASE_MON (BASE_MONETARIA, DATA, VALOR) values (2, '2024-03-01', 5.123)");
    EXPECT_DOUBLE_EQ(g().pega_valor_base(2, dia, 10), 51.23);

    x("insert into CPPROFOR (FORNECEDOR, TIPO_MATERIAL, MATERIAL) values (4, 'MP', 'P1')");
    g().atualiza_item_fornecedor(4, "MP", "P1", "05/03/2024", 2.5, 10, QString::fromUtf8("Devolução"));
    g().atualiza_item_fornecedor(4, "MP", "P1", "06/03/2024", 3, 7, "Pedido");
    g().atualiza_item_fornecedor(4, "MP", "P1", "07/03/2024", 9, 9, "Outro");   // unknown kind: nothing
    g().atualiza_item_fornecedor(5, "MP", "P1", "07/03/2024", 9, 9, "Pedido");  // no row: nothing
    Query q(QStringLiteral("select ULT_DEVOLUCAO, VLR_DEVOLUCAO, QTD_DEVOLUCAO, ULT_PEDIDO, VLR_PEDIDO, QTD_PEDIDO, ULT_COTACAO "
                           "from CPPROFOR where FORNECEDOR = 4"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 10);
    EXPECT_EQ(q.value(3).toDate(), QDate(2024, 3, 6));
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 7);
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_EQ(Query::scalar(QStringLiteral("select count(*) from CPPROFOR")).toInt(), 1);
}
