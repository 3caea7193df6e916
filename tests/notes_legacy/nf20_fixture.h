#pragma once
#include "../app/app_fixture.h"

#include "notes_legacy/dm_nf_20.h"
#include "platform/db/connection.h"

// A company database with the older notes' data module; the module's chains are closed after
// each test so the next one reads its own database.
class NF20Test : public AppDbTest {
protected:
    void TearDown() override
    {
        TDM_NF_20& d = DM_NF_20();
        for (zel::db::DataSet* ds : {d.CDS_Movimentacao_MP, d.CDS_Movimentacao_Itens, d.CDS_Movimentacao_Parcelas,
                                     d.CDS_Movimentacao_MP_Caixa, d.CDS_Reboque, d.CDS_obsfisco, d.CDS_obscont,
                                     d.CDS_DI, d.CDS_Adi, d.CDS_XML, d.CDS_Gerencia_Movimentacao,
                                     d.CDS_ListaCat_CentroCusto, d.CDS_Lista_CentroCusto, d.CDS_Documentos})
            ds->close();
        for (zel::db::DataSet* ds : {d.CDS_TMP_Movimentacao_Itens, d.CDS_Temp_Parcelas, d.CDS_TMP_Reboque,
                                     d.CDS_TMP_DI, d.CDS_TMP_Adi})
            TDM_NF_20::Esvaziar(ds);
        d.CDS_Movimentacao_MP->setParam(QStringLiteral("id"), 0);
        AppDbTest::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    static TDM_NF_20& dm() { return DM_NF_20(); }

    // A stored note with the columns the numbering reads; the rest as a minimal valid row.
    static int nota(int numero, const QString& status, const QString& ambiente = "2", const QString& modelo = "55",
                    const QString& serie = "1", const QString& emite = "S")
    {
        exec("INSERT INTO nf_movimentacao (numero, f_tipo, ambiente, modelo, serie, id_operacao, id_cliente_fornecedor, "
             "data_emissao, data_saida, hora_saida, status, f_emite_nota) VALUES (:n, '1', :a, :m, :s, 1, 1, "
             "'2025-01-10', '2025-01-10', '10:00:00', :st, :e)",
             {{"n", numero}, {"a", ambiente}, {"m", modelo}, {"s", serie}, {"st", status}, {"e", emite}});
        return scalar("SELECT MAX(id) FROM nf_movimentacao").toInt();
    }
};
