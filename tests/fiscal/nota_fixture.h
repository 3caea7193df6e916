#pragma once
// A company database without demo data, with what a note needs to be found by its editing select
// (a CFOP row and a participant) and a few products; the fiscal data module is made fresh per test.
#include "../app/app_fixture.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"

#include <QDate>

class NotaFiscalTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }

    void SetUp() override
    {
        AppDbTest::SetUp();
        exec("INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058'), (2, 'AR', 'Argentina', '0639')");
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35'), (2, 'MG', 'Minas Gerais', '31')");
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'Campinas', '3509502'), "
             "(2, 2, 'Uberlândia', '3170206')");
        exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda de mercadoria'), (1102, 'Compra')");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, "
             "cnpj_cpf, endereco1, id_cidade1, id_pais1, end_nfe) VALUES "
             "(10, 'cliente', 'Jurídica', 'Cliente SP', 'Cliente SP Ltda', '11.222.333/0001-81', 'Rua A', 1, 1, 'Endereço 1'), "
             "(11, 'cliente', 'Física', 'Cliente MG', NULL, '123.456.789-09', 'Rua B', 2, 1, 'Endereço 1'), "
             "(12, 'cliente', 'Física', 'Cliente Exterior', NULL, NULL, 'Calle C', 1, 2, 'Endereço 1'), "
             "(13, 'vendedor', 'Física', 'Vendedora', NULL, NULL, NULL, NULL, NULL, NULL)");
        exec("INSERT INTO materia_prima (id, codigo, nome, controlar_lote, f_movimenta_estoque) VALUES "
             "(1, 'P1', 'Parafuso', 'N', 'S'), (2, 'P2', 'Remédio', 'S', 'S'), (3, 'P3', 'Serviço', 'N', 'N')");
    }
    void TearDown() override
    {
        DestruirDMManutencaoFiscal();
        AppDbTest::TearDown();
    }

    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }

    // The company row in a city of SP.
    static void empresa(const QVariant& crt = 3)
    {
        exec("INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais, EMP_CRT) VALUES "
             "(1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91', 1, 1, :CRT)",
             {{"CRT", crt}});
    }

    // The NF parameters row with every default of a new note.
    static void parametros()
    {
        exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_INDPAG, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, "
             "PNF_FINNFE, PNF_IDDEST, PNF_INDFINAL, PNF_INDPRES, PNF_TRANSP_MODFRETE) "
             "VALUES (1, 5102, 1, '55', '2', 1, 1, 1, 2, 1, NULL, 9)");
    }

    // A note written as the import and the order creation write it.
    static void nota(int id, const QString& status = "A", int tipo = 1, int participante = 10)
    {
        DMManutencaoFiscal().sqlNotaFiscalInserir({{"NFE_ID", id},
                                                   {"NFE_STATUS", status},
                                                   {"NFE_TPNF", tipo},
                                                   {"NFE_PRT_ID", participante},
                                                   {"NFE_CFOP", 5102},
                                                   {"NFE_MOD", "55"},
                                                   {"NFE_SERIE", "1"},
                                                   {"NFE_DEMI", QDate(2026, 3, 10)}});
    }

    static void item(int id, int nota, int nitem, int produto = 1, const QVariantMap& mais = {})
    {
        QVariantMap p = {{"NFI_ID", id},           {"NFI_NFE_ID", nota}, {"NFI_NITEM", nitem}, {"NFI_PRD_ID", produto},
                         {"NFI_NCM", "73181500"}, {"NFI_CFOP", 5102},  {"NFI_UCOM", "UN"}};
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        DMManutencaoFiscal().sqlNotaFiscalItemInserir(p);
    }

    // The note open in the editor's data sets and a new item row on it, as the item editor starts.
    static zel::db::DataSet& itemNovoDaNota(int nota)
    {
        zel::db::DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.setParam("NFE_ID", nota);
        n.close();
        n.open();
        zel::db::DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
        i.setParam("NFI_ID", -1);
        i.close();
        i.open();
        i.insert();
        return i;
    }

    // What a new item needs before it can be saved.
    static void preencherItem(zel::db::DataSet& i, int nota)
    {
        i.setValue("NFI_NFE_ID", nota);
        i.setValue("NFI_PRD_ID", 1);
        i.setValue("NOME", "Parafuso");
        i.setValue("NFI_NCM", "73181500");
        i.setValue("NFI_CFOP", 5102);
        i.setValue("NFI_UCOM", "UN");
    }
};
