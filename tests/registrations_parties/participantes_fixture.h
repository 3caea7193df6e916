/*
 * Lets a test drive the party screens without blocking on a dialog: modal display is switched off
 * before each test body and switched back on afterwards. That switch, the form simulators and the
 * data module are reached through static accessors, so their state would otherwise carry over into
 * the next test. Tests seed rows with direct SQL and read single values back the same way.
 */
#pragma once
// A fresh company database with the party screens driven without modal loops.
#include "../app/app_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/frm_unit_clifor_captcha.h"

#include <memory>

class ParticipantesTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
    }
    void TearDown() override
    {
        // The lists close first and the base teardown runs last, the reverse of SetUp.
        DM_Participantes().FecharTudo();
        TFrm_Filtro_Base::Simulador() = nullptr;
        Tfrm_Unit_ClieFor_Captcha::Simulador() = nullptr;
        zel::ui::ExibirModal() = true;
        AppDbTest::TearDown();
    }

    static void inserir(int id, const QString& tipo, const QString& nome, const QString& doc = QString(),
                        const QString& pessoa = QStringLiteral("Jurídica"), const QString& empresa = QString())
    {
        // An empty empresa falls back to nome, and an empty doc is stored as NULL rather than as
        // an empty string.
        zel::db::Query::execute(
            QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, "
                           "empresa, cnpj_cpf) VALUES (:id, :t, :p, :n, :e, :d)"),
            {{"id", id}, {"t", tipo}, {"p", pessoa}, {"n", nome}, {"e", empresa.isEmpty() ? nome : empresa},
             {"d", doc.isEmpty() ? QVariant() : QVariant(doc)}});
    }
    static QVariant valor(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
};

// The same, with a party list the test opens; it is closed after each test.
class ListaParticipantesTest : public ParticipantesTest {
protected:
    std::unique_ptr<zel::ui::CadastroLista> lista;
    void TearDown() override
    {
        // The pointer is null when a test opened no list; otherwise onClose must run before the
        // object is destroyed.
        if (lista)
            lista->onClose();
        lista.reset();
        ParticipantesTest::TearDown();
    }
};
