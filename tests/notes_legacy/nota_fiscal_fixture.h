/*
 * Fills the test database with a small tax world in which each row differs from its neighbours in
 * what a tax calculation may look up. SetUp inserts from the bottom of the references upwards:
 * states, cities, company, tax details, NCM codes and their state rules, then products, parties
 * and operations. A test picks a product, a party and an operation by id, and gets an item to work
 * on from novoItem. TearDown ends open edits and empties the temporary sets before the base class
 * cleans up.
 */
#pragma once
// A company in state XA with tax details for XA and XB (none for XC), three NCM codes with a
// per-state rule in XA, products on them and parties in XB and XA.
#include "nf20_fixture.h"

#include "notes_legacy/nota_fiscal_impostos.h"
#include "notes_legacy/nota_fiscal_nf20.h"
#include "platform/db/dataset.h"

class NotaFiscalTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        exec("INSERT INTO estados (id, uf, nome, ibge) VALUES (951, 'XA', 'Estado A', '91'), "
             "(952, 'XB', 'Estado B', '92'), (953, 'XC', 'Estado C', '93'), (954, 'EX', 'Exterior', '99')");
        // A party's or the company's state is reached through its city: 9901 leads to 951 (XA),
        // 9902 to 952 (XB), 9904 to 954 (EX). No party here uses 9903, the city in XC.
        exec("INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (9901, 951, 'Cidade A', '9100001'), "
             "(9902, 952, 'Cidade B', '9200002'), (9903, 953, 'Cidade C', '9300003'), (9904, 954, 'Fora', '9999999')");
        // The existing company is removed so that the row with id 1, in city 9901, is the only
        // one.
        exec("DELETE FROM empresa");
        exec("INSERT INTO empresa (id, id_cidade, perc_pis_normal, perc_cofins_normal) VALUES (1, 9901, 1.65, 7.6)");
        exec("DELETE FROM nf_detalhes_trib");
        // The two rows disagree in nearly every column, so a value taken from the wrong state
        // shows: the internal rate is 18 in XA and 17 in XB.
        exec("INSERT INTO nf_detalhes_trib (uf, aliq_interna, perc_icms, icms_frete, incentivo_icms, trib_icms_red, "
             "convenio_sub, margem_lucro, redu_icms, convenio_st) VALUES "
             "('XA', 18, 4, 5, 0, NULL, 'Sim', 40, 10, 'Sim'), "
             "('XB', 17, 12, 7, 20, 'Incentivo', 'Não', 30, 10, NULL)");
        exec("INSERT INTO nf_ncm (id, codigo, sub_tributaria, icms_sub_trib, red_base_icms, perc_red_icms, trib_icms_red) "
             "VALUES (901, '11110000', 'Sim', NULL, 'Base', 0, NULL), "
             "(902, '22220000', 'Não', 25, 'Valor', 10, 'Reduzida'), "
             "(903, '33330000', 'Sim', NULL, NULL, 0, NULL)");
        // Rules are tied to a code by its text, not its id. 11110000 has values that differ from
        // its NCM row, 33330000 has a rule with every value NULL, and 22220000 has no rule at all.
        exec("INSERT INTO nf_ncm_uf (UF, CLASSIF_FISCAL, ALIQUOTA_ICMS, PERC_ICMS, TRIB_ICMS_RED, ICMS_SUB_TRIB, PERC_MVA, "
             "perc_mva_simples) VALUES ('XA', '11110000', 7, 33, 'Produtor', 19, 50, 60), "
             "('XA', '33330000', NULL, NULL, NULL, NULL, NULL, NULL)");
        p1 = produto("NF-P1", "Parafuso", 901);
        p2 = produto("NF-P2", "Porca", 902);
        // Passing 0 stores a NULL NCM, which gives a product without any tax classification.
        p3 = produto("NF-P3", "Arruela", 0);
        p4 = produto("NF-P4", "Rebite", 903);
        exec("UPDATE materia_prima SET aliq_pis_pauta = 0.5 WHERE id = :id", {{"id", p2}});
        // parties: 91 contributor in XB, 92 non-contributor in XB, 93 contributor in XA with an
        // injunction, 94 contributor in XA, 95 abroad, 96 taxed by unit of measure
        const struct {
            int id;
            int cidade;
            const char* contribuinte;
            const char* liminar;
            const char* pauta;
        } partes[] = {{91, 9902, "Sim", nullptr, nullptr}, {92, 9902, "Não", nullptr, nullptr},
                      {93, 9901, "Sim", "Sim", nullptr},   {94, 9901, "Sim", nullptr, nullptr},
                      {95, 9904, "Sim", nullptr, nullptr}, {96, 9901, "Sim", nullptr, "Sim"}};
        // A null pointer in the table above becomes an empty QVariant and so a NULL column, which
        // is not the same as the text 'Não' given to party 92.
        for (const auto& p : partes)
            exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, end_nfe, endereco1, id_cidade1, "
                 "contribuinte_icms, liminar_sub, pis_cofins_pauta) VALUES (:id, :n, 'Endereço 1', 'Rua', :c, :ct, :l, :p)",
                 {{"id", p.id}, {"n", QStringLiteral("Parte %1").arg(p.id)}, {"c", p.cidade}, {"ct", p.contribuinte},
                  {"l", p.liminar ? QVariant(p.liminar) : QVariant()}, {"p", p.pauta ? QVariant(p.pauta) : QVariant()}});
        // operations: 901 taxed, 902 "Outros" for ICMS and IPI, 903 with PIS/COFINS by unit
        exec("INSERT INTO nf_operacao (id, tipo, descricao_op, cod_trib_icms, cod_trib_ipi, cfop_dentro, cfop_fora, "
             "cfop_exterior, id_cst_ipi, id_cst_pis, id_cst_cofins) VALUES "
             "(901, 'S', 'Venda', 'Tributado', 'Tributado', 5102, 6102, 7102, '50', '01', '01'), "
             "(902, 'S', 'Remessa', 'Outros', 'Outros', 5949, 6949, 7949, '53', '49', '49'), "
             "(903, 'S', 'Venda pauta', 'Tributado', 'Tributado', 5102, 6102, 7102, '50', '03', '03')");
    }
    // The base class goes last because the calls before it still use the data module.
    void TearDown() override
    {
        nota_fiscal::EncerrarEdicao(dm());
        for (zel::db::DataSet* ds : {dm().CDS_TMP_obsfisco, dm().CDS_TMP_obscont})
            TDM_NF_20::Esvaziar(ds);
        NF20Test::TearDown();
    }
    static int produto(const QString& codigo, const QString& nome, int idNcm)
    {
        exec("INSERT INTO materia_prima (codigo, nome, id_ncm) VALUES (:c, :n, :ncm)",
             {{"c", codigo}, {"n", nome}, {"ncm", idNcm > 0 ? QVariant(idNcm) : QVariant()}});
        // The highest id is the row just inserted, as long as ids ascend and nothing else inserts
        // products meanwhile.
        return scalar("SELECT MAX(id) FROM materia_prima").toInt();
    }
    // An empty stored-items chain with one item in insert state.
    zel::db::DataSet& novoItem(int idProduto)
    {
        // This is the data module's own dataset, not a copy: a second call reopens it and drops
        // the earlier item. The row is left unposted, so the test can set more fields or run the
        // calculation on it first.
        zel::db::DataSet* itens = dm().CDS_Movimentacao_Itens;
        TDM_NF_20::Abrir(itens, "id", 0);
        itens->append();
        itens->setValue("id_produto", idProduto);
        return *itens;
    }
    // Product ids assigned by the database, valid once SetUp has run.
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};
