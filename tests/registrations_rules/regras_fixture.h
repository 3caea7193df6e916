#pragma once
// A fresh company database with the registrations data modules and scripted message boxes; no
// screen library is linked, so every rule here runs without a QApplication.
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "registrations/dm_categorias.h"
#include "registrations/parties/dm_participantes.h"

#include <QList>

class RegrasTest : public AppDbTest {
protected:
    void TearDown() override
    {
        DM_Participantes().FecharTudo();
        DestruirDM_Categorias();
        AppDbTest::TearDown();
    }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    static QVariant valor(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void inserirParticipante(int id, const QString& tipo, const QString& nome, const QString& doc = QString())
    {
        exec(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, "
                            "empresa, cnpj_cpf) VALUES (:id, :t, 'Jurídica', :n, :n2, :d)"),
             {{"id", id}, {"t", tipo}, {"n", nome}, {"n2", nome}, {"d", doc.isEmpty() ? QVariant() : QVariant(doc)}});
    }
    // The values of a column in the dataset's row order.
    static QList<QVariant> coluna(zel::db::DataSet& ds, const QString& campo)
    {
        QList<QVariant> l;
        for (int i = 0; i < ds.recordCount(); ++i)
            l << ds.valueAt(i, campo);
        return l;
    }
    static QList<int> ids(zel::db::DataSet& ds, const QString& campo = QStringLiteral("id"))
    {
        QList<int> l;
        for (const QVariant& v : coluna(ds, campo))
            l << v.toInt();
        return l;
    }
    static int contar(const QString& tabela)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
};
